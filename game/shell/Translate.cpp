// SPDX-License-Identifier: GPL-3.0-or-later
#include "Translate.h"

#include <libintl.h>

#include <clocale>
#include <cstring>

#include "Files.h"

namespace {

constexpr const char* kDomain = "calbra";

} // namespace

void StartTranslation()
{
    // Only the messages follow the locale: numbers in the ini files are read
    // with a decimal point whatever the player's language.
    std::setlocale(LC_MESSAGES, "");
    const std::string own = "./locale";
    const std::string folder = PathExists(own) ? AbsolutePath(own) : std::string(CALBRA_LOCALE_DIR);
    bindtextdomain(kDomain, folder.c_str());
    // The font draws UTF-8 whatever the locale's character set.
    bind_textdomain_codeset(kDomain, "UTF-8");
    textdomain(kDomain);
}

const char* Tr(const char* english)
{
    return english[0] == '\0' ? english : dgettext(kDomain, english);
}

const char* TrN(const char* singular, const char* plural, unsigned long n)
{
    return dngettext(kDomain, singular, plural, n);
}

std::string TextLanguage()
{
    // The catalogue's header (the translation of "") names its language.
    const char* header = dgettext(kDomain, "");
    if (header[0] == '\0')
        return "";
    const char* field = std::strstr(header, "Language: ");
    if (field == nullptr)
        return "";
    field += std::strlen("Language: ");
    const std::size_t length = std::strcspn(field, "\n_.@ ");
    return std::string(field, length);
}

std::string LocalPicture(const char* path)
{
    const std::string language = TextLanguage();
    const std::string text = path;
    const std::size_t slash = text.rfind('/');
    if (language.empty() || slash == std::string::npos)
        return text;
    const std::string local = text.substr(0, slash + 1) + language + text.substr(slash);
    return PathExists(local) ? local : text;
}
