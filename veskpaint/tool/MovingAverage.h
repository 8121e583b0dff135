#pragma once

#include <cmath>
#include <deque>
#include <memory>

namespace veskpaint {

// The last few samples of a stroke and their weighted mean. Kinds 1 to 3 weigh the newest
// sample most, so the smoothed line lags the pen only a little.
template <typename Sample>
class MovingAverage {
public:
    static constexpr int kPlainMean = 0;
    static constexpr int kLinear = 1;
    static constexpr int kSquared = 2;
    static constexpr int kExponential = 3;
    static constexpr int kGaussian = 4;
    // Successive averages of one stroke keep strictly increasing times.
    static constexpr double kTimeStep = 0.0001;

    MovingAverage(int windowSizeValue, int weightingValue) : windowSize(windowSizeValue), weighting(weightingValue) {}
    virtual ~MovingAverage() = default;
    MovingAverage(const MovingAverage&) = delete;
    MovingAverage& operator=(const MovingAverage&) = delete;

    void push(const Sample& sample) {
        samples.push_back(std::make_unique<Sample>(sample));
        sum += sample;
        if (static_cast<int>(samples.size()) > windowSize) {
            dropOldest();
        }
        isDirty = true;
    }

    void setWindowSize(int n) {
        while (!samples.empty() && static_cast<int>(samples.size()) > n) {
            dropOldest();
        }
        windowSize = n;
        isDirty = true;
    }

    void clear() {
        samples.clear();
        sum = Sample();
        average = Sample();
        isDirty = true;
    }

    int getCount() const { return static_cast<int>(samples.size()); }
    int getWindowSize() const { return windowSize; }
    int getWeighting() const { return weighting; }

    Sample getAverage() {
        if (!isDirty) {
            return average;
        }
        Sample next = compute();
        if (!(next.time > average.time)) {
            next.time = average.time + kTimeStep;
        }
        average = next;
        isDirty = false;
        return average;
    }

private:
    void dropOldest() {
        sum -= *samples.front();
        samples.pop_front();
    }

    Sample compute() const {
        const int n = static_cast<int>(samples.size());
        if (n == 0) {
            return Sample();
        }
        switch (weighting) {
            case kLinear:
            case kSquared:
            case kExponential: {
                Sample acc;
                double total = 0.0;
                for (int i = 0; i < n; ++i) {
                    double w = 1.0;
                    if (weighting == kLinear) {
                        w = i + 1.0;
                    } else if (weighting == kSquared) {
                        w = (i + 1.0) * (i + 1.0);
                    } else {
                        w = std::ldexp(1.0, i);
                    }
                    acc += *samples[i] * w;
                    total += w;
                }
                return acc / total;
            }
            case kGaussian: {
                if (n < 2) {
                    return *samples.back();
                }
                const double c = (n - 1) * 0.5;
                const double sigma = c / 3.0;
                Sample acc;
                double total = 0.0;
                for (int i = 0; i < n; ++i) {
                    double w = std::exp(-((i - c) * (i - c)) / (2.0 * sigma * sigma));
                    acc += *samples[i] * w;
                    total += w;
                }
                return acc / total;
            }
            default:
                return sum / static_cast<double>(n);
        }
    }

    int windowSize;
    std::deque<std::unique_ptr<Sample>> samples;
    Sample sum;
    int weighting;
    Sample average;
    bool isDirty = true;
};

}  // namespace veskpaint
