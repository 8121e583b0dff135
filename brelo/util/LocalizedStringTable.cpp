#include "brelo/util/LocalizedStringTable.h"

#include <cstdio>
#include <string>
#include <unistd.h>

#include "brelo/engine/FinallyScope.h"
#include "brelo/util/StringUtil.h"
#include "compat/winrt/GlobalizationPreferences.h"

namespace brelo {

std::atomic<bool> LocalizedStringTable::languageReady{false};

namespace {

// This build is the Windows desktop family: its entries end in these suffixes, in this order.
const char32_t* const kPlatformSuffixes[] = {U"_Windows", U"_Desktop"};

constexpr char32_t kEnglish[] = U"en";
constexpr char kDataFolder[] = "data/";

struct LanguageState {
    String language;
    std::unique_ptr<LocalizedStringTable> table;
};

// The folder of the running executable, with a trailing '/'; empty when it cannot be found.
std::string executableFolder() {
    std::string path(4096, '\0');
    const ssize_t length = readlink("/proc/self/exe", path.data(), path.size());
    if (length <= 0 || static_cast<size_t>(length) >= path.size()) {
        return std::string();
    }
    path.resize(static_cast<size_t>(length));
    return path.substr(0, path.rfind('/') + 1);
}

// The bytes of a data file beside the executable, up to the first zero byte; a file that
// cannot be read reads as empty. The file classes stand above this library, so the C
// runtime reads it.
std::string readAssetFile(const std::string& name) {
    static const std::string folder = executableFolder();
    std::string bytes;
    if (folder.empty()) {
        return bytes;
    }
    FILE* file = std::fopen((folder + kDataFolder + name).c_str(), "rb");
    if (file == nullptr) {
        return bytes;
    }
    FinallyScope closeFile([file] { std::fclose(file); });
    char buffer[16384];
    size_t count;
    while ((count = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
        bytes.append(buffer, count);
    }
    return bytes.substr(0, bytes.find('\0'));
}

// Language codes name a file: only letters, digits and hyphens may reach the path.
bool isSafeLanguageCode(const String& language) {
    for (char32_t c : language) {
        const bool letter = (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z');
        const bool digit = c >= U'0' && c <= U'9';
        if (!letter && !digit && c != U'-') {
            return false;
        }
    }
    return !language.empty();
}

String fileLanguage(const String& language) {
    // The platform still reports the withdrawn codes of Indonesian and Hebrew.
    if (language == U"in") {
        return String(U"id");
    }
    if (language == U"iw") {
        return String(U"he");
    }
    return language;
}

const LanguageState& languageState() {
    // One-time initialisation of a function-local static is thread-safe; a failed load
    // (a file that is not UTF-8) is tried again by the next caller.
    static const LanguageState state = [] {
        LanguageState created;
        created.language = LocalizedStringTable::detectLanguage();
        created.table = LocalizedStringTable::load(created.language);
        return created;
    }();
    return state;
}

}  // namespace

String LocalizedStringTable::getLanguage() {
    const LanguageState& state = languageState();
    languageReady.store(true, std::memory_order_release);
    return state.language;
}

bool LocalizedStringTable::isLanguageReady() {
    return languageReady.load(std::memory_order_acquire);
}

String LocalizedStringTable::detectLanguage() {
    const std::vector<std::u16string> languages =
        winrt::Windows::System::UserProfile::GlobalizationPreferences::Languages();
    const String tag = languages.empty() ? String() : String(languages.front());
    if (tag.startsWith(U"zh")) {
        if (tag.startsWith(U"zh-Hans")) {
            return String(U"zh-Hans");
        }
        if (tag.startsWith(U"zh-Hant") || tag.endsWith(U"-rTW") || tag.endsWith(U"-rHK") || tag.endsWith(U"-rMO")) {
            return String(U"zh-Hant");
        }
        return String(U"zh-Hans");
    }
    return tag.substr(0, 2);
}

std::unique_ptr<LocalizedStringTable> LocalizedStringTable::load(const String& language) {
    auto table = std::make_unique<LocalizedStringTable>();
    const String name = fileLanguage(language);
    if (!isSafeLanguageCode(name)) {
        return table;
    }
    const std::string bytes = readAssetFile("lang/" + name.toStdString() + "_Localizable.txt");
    parse(String::fromUtf8Text(bytes), &table->platformEntries, &table->commonEntries);
    return table;
}

void LocalizedStringTable::parse(const String& text, Entries* platformEntries, Entries* commonEntries) {
    bool keySeen = false;
    bool equalsSeen = false;
    bool valueSeen = false;
    String key;
    const size_t size = text.size();
    size_t i = 0;
    while (i < size) {
        const char32_t c = text[i];
        if (c == U'/') {
            const char32_t next = i + 1 < size ? text[i + 1] : U'\0';
            size_t end;
            if (next == U'/') {
                end = text.find(U'\n', i + 2);
                if (end == String::npos) {
                    return;
                }
                i = end + 1;
            } else if (next == U'*') {
                // The search starts at the '*' of "/*", so "/*/" is a whole comment.
                end = text.find(U"*/", i + 1);
                if (end == String::npos) {
                    return;
                }
                i = end + 2;
            } else {
                return;
            }
        } else if (c == U'"') {
            size_t close = i + 1;
            while (true) {
                close = text.find(U'"', close);
                if (close == String::npos) {
                    return;
                }
                if (close > i + 1 && text[close - 1] == U'\\') {
                    ++close;
                    continue;
                }
                break;
            }
            String token = text.substr(i + 1, close - i - 1);
            if (!equalsSeen) {
                if (keySeen) {
                    return;
                }
                key = std::move(token);
                keySeen = true;
            } else {
                String value = StringUtil::unescape(token);
                bool platformEntry = false;
                for (const char32_t* suffix : kPlatformSuffixes) {
                    if (key.endsWith(suffix)) {
                        platformEntries->emplace(key.substr(0, key.size() - std::char_traits<char32_t>::length(suffix)),
                                                 std::move(value));
                        platformEntry = true;
                        break;
                    }
                }
                if (!platformEntry) {
                    commonEntries->emplace(key, std::move(value));
                }
                valueSeen = true;
            }
            i = close + 1;
        } else if (c == U'=') {
            if (!keySeen || equalsSeen) {
                return;
            }
            equalsSeen = true;
            ++i;
        } else if (c == U';') {
            if (keySeen && !valueSeen) {
                return;
            }
            keySeen = false;
            equalsSeen = false;
            valueSeen = false;
            ++i;
        } else {
            ++i;
        }
    }
}

const LocalizedStringTable& LocalizedStringTable::getLanguageTable() {
    const LanguageState& state = languageState();
    languageReady.store(true, std::memory_order_release);
    return *state.table;
}

const LocalizedStringTable& LocalizedStringTable::getEnglishTable() {
    const LanguageState& state = languageState();
    if (state.language == kEnglish) {
        return *state.table;
    }
    static const std::unique_ptr<LocalizedStringTable> english = load(String(kEnglish));
    return *english;
}

bool LocalizedStringTable::lookup(const String& key, String* text) const {
    auto found = platformEntries.find(key);
    if (found == platformEntries.end()) {
        found = commonEntries.find(key);
        if (found == commonEntries.end()) {
            return false;
        }
    }
    *text = found->second;
    return true;
}

bool LocalizedStringTable::contains(const String& key) const {
    return platformEntries.count(key) != 0 || commonEntries.count(key) != 0;
}

}  // namespace brelo
