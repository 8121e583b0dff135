#include "brelo/gl/shader/ResamplingKernel.h"

#include <stdexcept>
#include <unordered_map>

namespace brelo {

namespace {

const std::unordered_map<int32_t, std::string>& kernelSources() {
    static const std::unordered_map<int32_t, std::string> sources = {
        {ResamplingKernel::kBilinear, "float kernel(float t) {\n  float s = abs(t);\n  return max(0.0, 1.0 - s);\n}\n"},
        {ResamplingKernel::kBicubic,
         "float kernel(float t) {\n  float s = abs(t);\n"
         "  if (s <= 1.0) { return 1.5 * s * s * s - 2.5 * s * s + 1.0; }\n"
         "  if (s >= 2.0) { return 0.0; }\n"
         "  return -0.5 * s * s * s + 2.5 * s * s - 4.0 * s + 2.0;\n}\n"},
        {ResamplingKernel::kLanczos2,
         "float kernel(float t) {\n  float s = abs(t);\n  if (s < 0.02) { return 1.0; }\n"
         "  if (s < 2.0) {\n    float a = 3.1415926535897932384626433832795 * s;\n"
         "    return sin(a) * sin(a / 2.0) / a / (a / 2.0);\n  }\n  return 0.0;\n}\n"},
        {ResamplingKernel::kLanczos3,
         "float kernel(float t) {\n  float M_PI = 3.1415926535897932384626433832795;\n  float s = abs(t);\n"
         "  if (s < 0.02) { return 1.0; }\n"
         "  if (s < 3.0) {\n    float a = M_PI * s;\n    return sin(a) * sin(a / 3.0) / a / (a / 3.0);\n  }\n"
         "  return 0.0;\n}\n"},
        {ResamplingKernel::kNone, ""},
    };
    return sources;
}

const std::unordered_map<int32_t, int32_t>& tapCounts() {
    static const std::unordered_map<int32_t, int32_t> counts = {{ResamplingKernel::kBilinear, 2},
                                                                {ResamplingKernel::kBicubic, 4},
                                                                {ResamplingKernel::kLanczos2, 4},
                                                                {ResamplingKernel::kLanczos3, 6},
                                                                {ResamplingKernel::kNone, 1}};
    return counts;
}

const std::unordered_map<int32_t, int32_t>& estimateRadii() {
    static const std::unordered_map<int32_t, int32_t> radii = {{ResamplingKernel::kBilinear, 2},
                                                               {ResamplingKernel::kBicubic, 2},
                                                               {ResamplingKernel::kLanczos2, 2},
                                                               {ResamplingKernel::kLanczos3, 3}};
    return radii;
}

template <typename Value>
const Value& lookUpKernel(const std::unordered_map<int32_t, Value>& table, int32_t kernel) {
    auto found = table.find(kernel);
    if (found == table.end()) {
        throw std::out_of_range(ResamplingKernel::kMissingKeyText);
    }
    return found->second;
}

}  // namespace

const std::string& ResamplingKernel::getSource(int32_t kernel) { return lookUpKernel(kernelSources(), kernel); }

int32_t ResamplingKernel::getTapCount(int32_t kernel) { return lookUpKernel(tapCounts(), kernel); }

int32_t ResamplingKernel::getEstimateRadius(int32_t kernel) { return lookUpKernel(estimateRadii(), kernel); }

}  // namespace brelo
