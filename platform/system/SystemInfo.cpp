/*
 * Answers two questions about the device: which language it uses, given as an English name, and
 * whether a network interface looks usable. An override wins when one is set; otherwise the answer
 * is worked out afresh on each call, from the locale variables or from the system's interface
 * list. Locale strings, and overrides that match no language name, go through
 * languageFromLocale(), which searches a table sorted by code. The two overrides are the only
 * state that changes.
 */
#include "platform/system/SystemInfo.h"

#include "platform/core/Log.h"
#include "platform/core/StaticState.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cstdlib>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

namespace engine {

namespace {

// Several codes may share a name: "de", "deu" and "ger" all give "German". Codes must be lower
// case, because the lookup lowers only the text it is given.
struct Language {
    std::string_view code; // ISO 639-1, or 639-2 where people still write it
    std::string_view name;
};

// Sorted by code for the lookup below.
constexpr Language kLanguages[] = {
    {"af", "Afrikaans"},   {"am", "Amharic"},    {"ar", "Arabic"},      {"ara", "Arabic"},
    {"az", "Azerbaijani"}, {"be", "Belarusian"}, {"bel", "Belarusian"}, {"bg", "Bulgarian"},
    {"bn", "Bengali"},     {"bs", "Bosnian"},    {"ca", "Catalan"},     {"chi", "Chinese"},
    {"cs", "Czech"},       {"cy", "Welsh"},      {"da", "Danish"},      {"de", "German"},
    {"deu", "German"},     {"el", "Greek"},      {"en", "English"},     {"eng", "English"},
    {"eo", "Esperanto"},   {"es", "Spanish"},    {"et", "Estonian"},    {"eu", "Basque"},
    {"fa", "Persian"},     {"fi", "Finnish"},    {"fil", "Filipino"},   {"fo", "Faroese"},
    {"fr", "French"},      {"fra", "French"},    {"fre", "French"},     {"ga", "Irish"},
    {"ger", "German"},     {"gl", "Galician"},   {"gu", "Gujarati"},    {"he", "Hebrew"},
    {"hi", "Hindi"},       {"hr", "Croatian"},   {"hu", "Hungarian"},   {"hy", "Armenian"},
    {"id", "Indonesian"},  {"in", "Indonesian"}, {"ind", "Indonesian"}, {"is", "Icelandic"},
    {"it", "Italian"},     {"ita", "Italian"},   {"iw", "Hebrew"},      {"ja", "Japanese"},
    {"jpn", "Japanese"},   {"ka", "Georgian"},   {"kaz", "Kazakh"},     {"kk", "Kazakh"},
    {"km", "Khmer"},       {"kn", "Kannada"},    {"ko", "Korean"},      {"kor", "Korean"},
    {"ky", "Kyrgyz"},      {"lo", "Lao"},        {"lt", "Lithuanian"},  {"lv", "Latvian"},
    {"mk", "Macedonian"},  {"ml", "Malayalam"},  {"mn", "Mongolian"},   {"mr", "Marathi"},
    {"ms", "Malay"},       {"my", "Burmese"},    {"nb", "Norwegian"},   {"ne", "Nepali"},
    {"nl", "Dutch"},       {"nn", "Norwegian"},  {"no", "Norwegian"},   {"pa", "Punjabi"},
    {"pl", "Polish"},      {"pol", "Polish"},    {"por", "Portuguese"}, {"pt", "Portuguese"},
    {"ro", "Romanian"},    {"ru", "Russian"},    {"rus", "Russian"},    {"si", "Sinhala"},
    {"sk", "Slovak"},      {"sl", "Slovenian"},  {"spa", "Spanish"},    {"sq", "Albanian"},
    {"sr", "Serbian"},     {"sv", "Swedish"},    {"sw", "Swahili"},     {"ta", "Tamil"},
    {"te", "Telugu"},      {"tg", "Tajik"},      {"th", "Thai"},        {"tk", "Turkmen"},
    {"tl", "Tagalog"},     {"tr", "Turkish"},    {"tur", "Turkish"},    {"uk", "Ukrainian"},
    {"ukr", "Ukrainian"},  {"ur", "Urdu"},       {"uz", "Uzbek"},       {"vi", "Vietnamese"},
    {"yi", "Yiddish"},     {"zh", "Chinese"},    {"zho", "Chinese"},    {"zu", "Zulu"},
};

// The comparison is strict, so a duplicate code stops the build just as a misplaced one does. A
// prefix sorts first: "fr" comes before "fra".
constexpr bool sortedByCode() {
    for (std::size_t i = 1; i < std::size(kLanguages); ++i)
        if (!(kLanguages[i - 1].code < kLanguages[i].code)) return false;
    return true;
}
static_assert(sortedByCode(), "keep kLanguages sorted by code");

// Changes ASCII letters only, whatever the C locale is; other bytes, UTF-8 sequences included,
// pass through.
std::string lowered(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

// Empty means no override.
std::string gLanguageOverride;
// Unset means the interfaces are asked; true or false is returned as it stands.
std::optional<bool> gNetworkOverride;

// A test that plays a device of another language, or one offline, leaves the next test the real
// device again.
const StaticReset systemStatics{"SystemInfo", StaticScope::program, [] {
                                    gLanguageOverride.clear();
                                    gNetworkOverride.reset();
                                }};

// The first locale string of the environment that says anything, or "" when none does.
std::string environmentLocale() {
    if (const char* list = std::getenv("LANGUAGE")) {
        // A list in order of preference: "uk:ru:en".
        std::string_view entries(list);
        // Without a colon find() gives npos and the whole text is taken, so "uk" and "uk:ru:en"
        // both give "uk". A leading colon leaves an empty entry, and the variables below are tried
        // instead.
        const std::string_view first = entries.substr(0, entries.find(':'));
        if (!first.empty()) return std::string(first);
    }
    // The order is the POSIX precedence, the strongest first. A variable set to nothing counts as
    // unset.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"})
        if (const char* value = std::getenv(name); value && *value) return value;
    return {};
}

// Address families other than IPv4 and IPv6, such as the link-layer entries Linux lists for its
// interfaces, count as no.
bool leavesTheMachine(const sockaddr* address) {
    if (address->sa_family == AF_INET) {
        const auto* v4 = reinterpret_cast<const sockaddr_in*>(address);
        const std::uint32_t ip = ntohl(v4->sin_addr.s_addr);
        const bool loopback = (ip >> 24) == 127;
        const bool linkLocal = (ip >> 16) == 0xA9FE; // 169.254/16, given when DHCP found nothing
        return ip != 0 && !loopback && !linkLocal;
    }
    if (address->sa_family == AF_INET6) {
        const auto* v6 = reinterpret_cast<const sockaddr_in6*>(address);
        // Every IPv6 interface has a link-local address, cable or not: it proves nothing.
        return !IN6_IS_ADDR_LOOPBACK(&v6->sin6_addr) && !IN6_IS_ADDR_LINKLOCAL(&v6->sin6_addr) &&
               !IN6_IS_ADDR_UNSPECIFIED(&v6->sin6_addr);
    }
    return false;
}

} // namespace

std::string languageFromLocale(std::string_view locale) {
    if (locale.empty()) return {};
    // "ru_RU.UTF-8@euro", "pt-BR": the language is what comes before the territory, the
    // encoding and the modifier.
    const std::string code = lowered(locale.substr(0, locale.find_first_of("_-.@")));
    // "C.UTF-8" arrives here as "c". These locales name no language, so they count as English
    // rather than unknown.
    if (code == "c" || code == "posix") return "English";
    const auto* it =
        std::lower_bound(std::begin(kLanguages), std::end(kLanguages), code,
                         [](const Language& l, const std::string& c) { return l.code < c; });
    // lower_bound() gives the first code not below the wanted one, which may be another language:
    // "xx" lands on "yi", and "zz" runs past the end. Hence both checks.
    if (it != std::end(kLanguages) && it->code == code) return std::string(it->name);
    return "Unknown";
}

std::string systemLanguage() {
    if (!gLanguageOverride.empty()) return gLanguageOverride;
    const std::string locale = environmentLocale();
    // An environment that says nothing gives English, while a locale whose code is not in the
    // table gives "Unknown".
    return locale.empty() ? "English" : languageFromLocale(locale);
}

void setLanguageOverride(std::string language) {
    if (language.empty()) {
        gLanguageOverride.clear();
        return;
    }
    const std::string wanted = lowered(language);
    // Names are tried before codes, and one by one, since the table is sorted by code. "german"
    // matches here; "de_AT" matches no name and becomes "German" through the locale lookup below.
    for (const Language& l : kLanguages) {
        if (lowered(l.name) == wanted) {
            gLanguageOverride = std::string(l.name);
            return;
        }
    }
    // The argument is not empty here, so neither is the result: even "Unknown" stays in force as
    // an override instead of letting the environment decide.
    gLanguageOverride = languageFromLocale(language);
    if (gLanguageOverride == "Unknown")
        Log::warning("system: unknown language \"", language, "\"; the game sees \"Unknown\"");
}

// Sends nothing: true means that an active interface holds an address leavesTheMachine() accepts.
// A local network without internet access therefore counts as reachable.
bool networkReachable() {
    if (gNetworkOverride) return *gNetworkOverride;
    ifaddrs* interfaces = nullptr;
    if (getifaddrs(&interfaces) != 0) return false;
    bool reachable = false;
    for (const ifaddrs* i = interfaces; i && !reachable; i = i->ifa_next) {
        const unsigned flags = i->ifa_flags;
        // An entry may have no address at all, so the null test must come before the family is
        // read.
        if (!i->ifa_addr || !(flags & IFF_UP) || !(flags & IFF_RUNNING) || (flags & IFF_LOOPBACK))
            continue;
        // The loop condition stops at the first true, so a later entry cannot overwrite it.
        reachable = leavesTheMachine(i->ifa_addr);
    }
    // The list belongs to the caller; leaving the loop through its condition, not a return,
    // ensures it is freed.
    freeifaddrs(interfaces);
    return reachable;
}

// Passing nullopt brings back the real interface check.
void setNetworkReachableOverride(std::optional<bool> reachable) {
    gNetworkOverride = reachable;
}

} // namespace engine
