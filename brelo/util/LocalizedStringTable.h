#pragma once

#include <atomic>
#include <map>
#include <memory>

#include "brelo/engine/String.h"

namespace brelo {

// The texts of one language, read from its localisation file "lang/<code>_Localizable.txt"
// in the data folder beside the executable. Keys that end with a suffix of this platform
// ("_Windows", "_Desktop") are kept apart, under the key without the suffix, and win over
// the plain key. The process chooses its language once; that language's table and the
// English table live until the process ends.
class LocalizedStringTable {
public:
    using Entries = std::map<String, String>;

    // The user's language, chosen and loaded on the first call.
    static String getLanguage();
    static bool isLanguageReady();
    // The language code of the user's first preferred language ("ja", "zh-Hant", ...).
    static String detectLanguage();
    static std::unique_ptr<LocalizedStringTable> load(const String& language);
    // Reads entries ‘"key" = "value";’ with // and /* */ comments; stops at the first error,
    // keeping what came before. The first entry of a key wins.
    static void parse(const String& text, Entries* platformEntries, Entries* commonEntries);

    // The table of the user's language, loaded on first use.
    static const LocalizedStringTable& getLanguageTable();
    // The English table, loaded on the first look-up that needs it; the language's own
    // table when the language is English.
    static const LocalizedStringTable& getEnglishTable();

    // The text of key, platform entries first; false when neither map has it.
    bool lookup(const String& key, String* text) const;
    bool contains(const String& key) const;
    const Entries& getPlatformEntries() const { return platformEntries; }
    const Entries& getCommonEntries() const { return commonEntries; }

private:
    Entries platformEntries;
    Entries commonEntries;

    static std::atomic<bool> languageReady;
};

}  // namespace brelo
