#include "veskpaint/title/ArtRankingParser.h"

#include <picojson.h>

#include <cerrno>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <iterator>
#include <stdexcept>

namespace veskpaint {

namespace {

const char kArtId[] = "artID";
const char kArtName[] = "artName";
const char kRank[] = "rank";
const char kArtUrl[] = "artURL";
const char kThumbnailUrl[] = "thumbnailURL";
const char kThumbnailSize[] = "thumbnailSize";
const char kThumbnailIsNearest[] = "thumbnailIsNearest";
const char kNewsId[] = "newsID";
const char kNewsTitle[] = "newsTitle";
const char kNewsUrl[] = "newsURL";
const char kNewsImage[] = "newsImage";
const char kNewsImageSize[] = "newsImageSize";
const char kCategoryIds[] = "categoryIds";
const char kCategoryNames[] = "categoryNames";
const char kDefaultCategoryId[] = "defaultCategoryId";

const picojson::value kNull;

// A missing key reads as a JSON null.
const picojson::value& member(const picojson::value& root, const char* key) {
    const picojson::object& object = root.get<picojson::object>();
    const auto found = object.find(key);
    return found != object.end() ? found->second : kNull;
}

// The arrays of one record kind, or the first key without one.
bool collectColumns(const picojson::value& root, const std::vector<const char*>& keys,
                    std::vector<const picojson::array*>* columns, const char** missing) {
    for (const char* key : keys) {
        const picojson::value& value = member(root, key);
        if (!value.is<picojson::array>()) {
            *missing = key;
            return false;
        }
        columns->push_back(&value.get<picojson::array>());
    }
    return true;
}

size_t shortest(const std::vector<const picojson::array*>& columns) {
    size_t rows = SIZE_MAX;
    for (const picojson::array* column : columns) {
        rows = std::min(rows, column->size());
    }
    return columns.empty() ? 0 : rows;
}

// A JSON number as int32, truncated toward zero; false outside that range.
bool truncateToInt(double number, int32_t* out) {
    const double truncated = std::trunc(number);
    if (!(truncated >= static_cast<double>(INT32_MIN) && truncated <= static_cast<double>(INT32_MAX))) {
        return false;
    }
    *out = static_cast<int32_t>(truncated);
    return true;
}

}  // namespace

void ArtRankingParser::setRequiredKeyError(const std::string& key) {
    errorMessage = brelo::String::fromUtf8Text("Required key not found: " + key);
}

void ArtRankingParser::setInvalidValueError(const std::string& key, const std::string& value) {
    errorMessage = brelo::String::fromUtf8Text("Invalid " + key + " value: " + value);
}

bool ArtRankingParser::parse(std::istream& in) {
    errorMessage.clear();
    mode = 0;
    arts.clear();
    news.clear();
    categoryIds.clear();
    categoryNames.clear();
    defaultCategoryId = 0;

    picojson::value root;
    std::string error;
    try {
        picojson::parse(root, std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>(), &error);
    } catch (const std::exception& failure) {
        // A number beyond the double range and exhausted memory come out of picojson this way,
        // the first without a text of its own.
        const std::string text = failure.what();
        errorMessage = brelo::String::fromUtf8Text(text.empty() ? std::string("Number out of range.") : text);
        return false;
    }
    if (!error.empty()) {
        errorMessage = brelo::String::fromUtf8Text(error);
        return false;
    }
    try {
        if (root.get<picojson::object>().empty()) {
            errorMessage = brelo::String::fromUtf8Text("Response is empty.");
            return false;
        }
        if (!parseArtList(root) || !parseNewsList(root) || !parseCategoryIds(root) || !parseCategoryNames(root)) {
            return false;
        }
        const double number = member(root, kDefaultCategoryId).get<double>();
        if (!truncateToInt(number, &defaultCategoryId)) {
            // Beyond the int32 range the conversion would be undefined: such an answer is refused.
            setInvalidValueError(kDefaultCategoryId, member(root, kDefaultCategoryId).to_str());
            return false;
        }
    } catch (const std::runtime_error& typeCheck) {
        errorMessage = brelo::String::fromUtf8Text(typeCheck.what());
        return false;
    }
    return true;
}

bool ArtRankingParser::parseArtList(const picojson::value& root) {
    const picojson::value& modeValue = member(root, "mode");
    if (!modeValue.is<std::string>()) {
        setRequiredKeyError("mode");
        return false;
    }
    const std::string& modeText = modeValue.get<std::string>();
    if (modeText == "daily") {
        mode = kModeDaily;
    } else if (modeText == "weekly") {
        mode = kModeWeekly;
    } else if (modeText == "monthly") {
        mode = kModeMonthly;
    } else {
        setInvalidValueError("mode", modeText);
        return false;
    }
    std::vector<const picojson::array*> c;
    const char* missing = nullptr;
    if (!collectColumns(root, {kArtId, kArtName, kRank, kArtUrl, kThumbnailUrl, kThumbnailSize, kThumbnailIsNearest},
                        &c, &missing)) {
        setRequiredKeyError(missing);
        return false;
    }
    arts.clear();
    const size_t rows = shortest(c);
    for (size_t n = 0; n < rows; ++n) {
        auto art = std::make_unique<RankingArt>();
        if (!readIntValue(kArtId, (*c[0])[n], &art->artId) || !readTextValue(kArtName, (*c[1])[n], &art->artName) ||
            !readIntValue(kRank, (*c[2])[n], &art->rank) || !readTextValue(kArtUrl, (*c[3])[n], &art->artUrl) ||
            !readTextValue(kThumbnailUrl, (*c[4])[n], &art->thumbnailUrl) ||
            !readSizeValue(kThumbnailSize, (*c[5])[n], &art->thumbnailSize)) {
            return false;
        }
        art->thumbnailIsNearest = (*c[6])[n].get<bool>();
        arts.push_back(std::move(art));
    }
    return true;
}

bool ArtRankingParser::parseNewsList(const picojson::value& root) {
    std::vector<const picojson::array*> c;
    const char* missing = nullptr;
    if (!collectColumns(root, {kNewsId, kNewsTitle, kNewsUrl, kNewsImage, kNewsImageSize}, &c, &missing)) {
        setRequiredKeyError(missing);
        return false;
    }
    news.clear();
    const size_t rows = shortest(c);
    for (size_t n = 0; n < rows; ++n) {
        auto entry = std::make_unique<RankingNews>();
        if (!readIntValue(kNewsId, (*c[0])[n], &entry->newsId) ||
            !readTextValue(kNewsTitle, (*c[1])[n], &entry->newsTitle) ||
            !readTextValue(kNewsUrl, (*c[2])[n], &entry->newsUrl) ||
            !readTextValue(kNewsImage, (*c[3])[n], &entry->newsImageUrl) ||
            !readSizeValue(kNewsImageSize, (*c[4])[n], &entry->newsImageSize)) {
            return false;
        }
        news.push_back(std::move(entry));
    }
    return true;
}

bool ArtRankingParser::parseCategoryIds(const picojson::value& root) {
    for (const picojson::value& element : member(root, kCategoryIds).get<picojson::array>()) {
        int32_t id = 0;
        if (!readIntValue(kCategoryIds, element, &id)) {
            return false;
        }
        categoryIds.push_back(id);
    }
    return true;
}

bool ArtRankingParser::parseCategoryNames(const picojson::value& root) {
    for (const picojson::value& element : member(root, kCategoryNames).get<picojson::array>()) {
        categoryNames.push_back(element.get<std::string>());
    }
    return true;
}

bool ArtRankingParser::readIntValue(const std::string& key, const picojson::value& value, int32_t* out) {
    if (value.is<picojson::null>()) {
        setInvalidValueError(key, "(null)");
        return false;
    }
    if (value.is<double>()) {
        if (!truncateToInt(value.get<double>(), out)) {
            // Outside int32 the truncation is undefined: the cell is refused.
            setInvalidValueError(key, value.to_str());
            return false;
        }
        return true;
    }
    if (value.is<std::string>()) {
        const std::string& text = value.get<std::string>();
        if (text.empty()) {
            setInvalidValueError(key, "(empty)");
            return false;
        }
        errno = 0;
        char* end = nullptr;
        const long number = std::strtol(text.c_str(), &end, 10);
        if (end == text.c_str() || errno == ERANGE || number < INT32_MIN || number > INT32_MAX) {
            setInvalidValueError(key, text);
            return false;
        }
        *out = static_cast<int32_t>(number);
        return true;
    }
    setInvalidValueError(key, value.is<bool>() ? value.to_str() : (value.is<picojson::array>() ? "array" : "object"));
    return false;
}

bool ArtRankingParser::readTextValue(const std::string& key, const picojson::value& value, brelo::String* out) {
    const std::string& text = value.get<std::string>();
    if (text.empty()) {
        setInvalidValueError(key, "(empty)");
        return false;
    }
    *out = brelo::String::fromUtf8Text(text);
    return true;
}

bool ArtRankingParser::readDoubleValue(const std::string& key, const std::string& text, double* out) {
    if (text.empty()) {
        setInvalidValueError(key, "(empty)");
        return false;
    }
    errno = 0;
    char* end = nullptr;
    const double number = std::strtod(text.c_str(), &end);
    // Sizes are kept as floats: a value beyond their range (or not finite) is refused rather
    // than converted, which would be undefined.
    if (end == text.c_str() || (errno == ERANGE && std::fabs(number) == HUGE_VAL) || !std::isfinite(number) ||
        std::fabs(number) > FLT_MAX) {
        setInvalidValueError(key, text);
        return false;
    }
    *out = number;
    return true;
}

bool ArtRankingParser::readSizeValue(const std::string& key, const picojson::value& value, brelo::Vector* out) {
    const std::string& text = value.get<std::string>();
    if (text.empty()) {
        setInvalidValueError(key, "(empty)");
        return false;
    }
    const size_t x = text.find('x');
    if (x == std::string::npos || x + 1 == text.size()) {
        setInvalidValueError(key, text);
        return false;
    }
    double width = 0.0;
    double height = 0.0;
    if (!readDoubleValue(key, text.substr(0, x), &width) || !readDoubleValue(key, text.substr(x + 1), &height)) {
        return false;
    }
    *out = brelo::Vector(static_cast<float>(width), static_cast<float>(height));
    return true;
}

}  // namespace veskpaint
