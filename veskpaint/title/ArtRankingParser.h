#pragma once

#include <cstdint>
#include <istream>
#include <memory>
#include <string>
#include <vector>

#include "brelo/engine/Object.h"
#include "brelo/engine/String.h"
#include "brelo/geometry/Vector.h"
#include "veskpaint/title/RankingArt.h"
#include "veskpaint/title/RankingNews.h"

namespace picojson {
class value;
}

namespace veskpaint {

// Reads the ranking answer: one JSON object whose arrays are the columns of the artwork and
// news records, with the ranking period, the categories and the default category. A body it
// cannot take is rejected with a one-line message; records read before the failure stay.
class ArtRankingParser : public brelo::Object {
public:
    static constexpr int32_t kModeDaily = 1;
    static constexpr int32_t kModeWeekly = 2;
    static constexpr int32_t kModeMonthly = 3;

    // Reads the whole document; false with the message when it is not accepted. Text that
    // is not UTF-8 inside a string throws the framework's conversion exception.
    bool parse(std::istream& in);

    const brelo::String& getErrorMessage() const { return errorMessage; }
    int32_t getMode() const { return mode; }
    std::vector<std::unique_ptr<RankingArt>> takeArts() { return std::move(arts); }
    std::vector<std::unique_ptr<RankingNews>> takeNews() { return std::move(news); }
    std::vector<int32_t> getCategoryIds() const { return categoryIds; }
    std::vector<std::string> getCategoryNames() const { return categoryNames; }
    int32_t getDefaultCategoryId() const { return defaultCategoryId; }

private:
    bool parseArtList(const picojson::value& root);
    bool parseNewsList(const picojson::value& root);
    bool parseCategoryIds(const picojson::value& root);
    bool parseCategoryNames(const picojson::value& root);
    bool readIntValue(const std::string& key, const picojson::value& value, int32_t* out);
    bool readTextValue(const std::string& key, const picojson::value& value, brelo::String* out);
    bool readDoubleValue(const std::string& key, const std::string& text, double* out);
    bool readSizeValue(const std::string& key, const picojson::value& value, brelo::Vector* out);
    void setInvalidValueError(const std::string& key, const std::string& value);
    void setRequiredKeyError(const std::string& key);

    brelo::String errorMessage;
    int32_t mode = 0;
    std::vector<std::unique_ptr<RankingArt>> arts;
    std::vector<std::unique_ptr<RankingNews>> news;
    std::vector<int32_t> categoryIds;
    std::vector<std::string> categoryNames;
    int32_t defaultCategoryId = 0;
};

}  // namespace veskpaint
