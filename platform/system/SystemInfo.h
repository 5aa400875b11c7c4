#pragma once
// What the game may ask of the device: the player's language and whether a network is there.

#include <optional>
#include <string>
#include <string_view>

namespace engine {

// The device language as an English name ("Russian", "English", "Arabic", ...), read from the
// locale environment: the first entry of LANGUAGE, then LC_ALL, LC_MESSAGES, LANG (the first that
// is set and not empty). "C", "POSIX" or nothing set means "English"; a language this table does
// not know is "Unknown". An override, when set, wins.
std::string systemLanguage();

// Makes systemLanguage() report this language (for --language and for tests). It may be a name
// ("Italian", any case) or a locale code ("it_IT.UTF-8", "it"); empty clears the override, and
// so does engine::StaticState::resetAll() (both overrides).
void setLanguageOverride(std::string language);

// The English name for one locale string ("ru_RU.UTF-8" -> "Russian", "pt-BR" -> "Portuguese",
// "C" -> "English"), "Unknown" when the language is not known, "" for an empty string.
std::string languageFromLocale(std::string_view locale);

// True when some interface other than loopback is up and running with an address that leads
// off the machine (IPv4 or IPv6, link-local addresses not counted). An override, when set, wins.
bool networkReachable();
// Makes networkReachable() report a fixed answer (tests, --offline); nullopt clears it.
void setNetworkReachableOverride(std::optional<bool> reachable);

} // namespace engine
