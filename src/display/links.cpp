/*
 * Recognises what kind of link a string is and launches external ones. LaunchUrl first turns the
 * address into the exact target the opener will get, has launchVerdictOf judge that same string,
 * and goes on only when the verdict is Open or the person agreed. Web addresses are offered to the
 * listed browsers over DDE; what no browser takes goes to ShellOpen, whose result code becomes the
 * message. ClassifyLink and linkHintText work on text alone and start nothing.
 */
#include "display/links.h"

#include <array>
#include <utility>

#include "display/launch_policy.h"
#include "platform/reader_utilities.h"
#include "platform/url_launcher.h"

namespace qb {
namespace {

// Prefixes are compared with an upper-cased target, so each must be written in capitals; the first
// match wins.
constexpr std::array<std::pair<const char*, int>, 12> kPrefixCodes{{
    {"HTTP://", 1},
    {"HTTPS://", 2},
    {"FTP://", 3},
    {"FILE:///", 4},
    {"GOPHER://", 5},
    {"MAILTO:", 8},
    {"NEWS:", 9},
    {"TELNET:", 10},
    {"WAIS:", 11},
    {"WWW.", 12},
    {"FTP.", 13},
    {"QUILLBOX://ID.", 100},
}};

constexpr std::array<const char*, 11> kWebPrefixes{
    "HTTP://", "FTP://", "FILE:///", "GOPHER://",   "HTTPS://", "NEWS:",
    "TELNET:", "WAIS:",  "WWW.",     "QUILLBOX://", "FTP.",
};

// Browsers asked over DDE, in order; the first character of an entry switches it
// ("-" off); the rest is the service name.
constexpr std::array<const char*, 5> kBrowserList{"+Firefox", "+Netscape", "+Mozilla", "+IExplore",
                                                  "+Opera"};

bool openViaBrowser(const QString& url) {
    for (const char* raw : kBrowserList) {
        const QString entry(raw);
        // A bare sign or a "-" entry is skipped; mid(1) then drops the sign, so "+Firefox" asks
        // for the service "Firefox".
        if (entry.size() <= 1 || entry.startsWith('-')) continue;
        if (OpenUrlViaDde(entry.mid(1), url)) return true;
    }
    return false;
}

constexpr const char* kRefusedLaunch =
    "This link was not opened: links in a book open web and mail addresses and documents, "
    "never programs.";

// The address as the desktop's opener gets it. Web and mail addresses are checked as
// files are: here no browser answers over DDE, so a desktop without an opener would
// otherwise swallow the click silently.
QString launchTarget(const QString& address) {
    QString target = address;
    // Paths here start with "/", so the third slash of "file:///" stays with the path.
    const qsizetype fileScheme = target.indexOf("file:///", 0, Qt::CaseInsensitive);
    if (fileScheme >= 0) target.remove(fileScheme, 7);
    if (IsWebAddress(target)) return target.contains("://") ? target : "http://" + target;
    if (LooksLikeEmailAddress(target))
        return target.toUpper().contains("MAILTO:") ? target : "mailto:" + target;
    return target;
}

std::optional<QString> launchFailure(const QString& target, int shellResult) {
    // As with the Windows ShellExecute call, a result above 32 means success.
    if (shellResult > 32) return std::nullopt;
    return target + "\r\n" + shellErrorExplanation(shellResult);
}

}  // namespace

int ClassifyLink(const QString& target) {
    const QString upper = target.toUpper();
    int code = kLinkNone;
    for (const auto& [prefix, c] : kPrefixCodes)
        if (upper.startsWith(prefix)) {
            code = c;
            break;
        }
    if (upper.startsWith("QUILLBOX://GO.")) code = kLinkNoteByName;
    // These tests override the prefix found above: "C:\a.txt" matches no prefix, yet its ":\"
    // makes it a file. The path test comes before the mail test, so a path with an "@" in it stays
    // a file.
    if (target.contains(":\\") || target.contains("|\\"))
        code = kLinkFile;
    else if (LooksLikeEmailAddress(target))
        code = kLinkMail;
    return code;
}

bool IsWebAddress(const QString& address) {
    const QString upper = address.toUpper();
    for (const char* prefix : kWebPrefixes)
        if (upper.startsWith(prefix)) return true;
    return false;
}

// With the hint "Note" and the target "a.txt", the part before the bar is "Note Left Click to
// launch", a line break and "a.txt"; the part after it is "Left Click to launch: a.txt".
QString linkHintText(const QString& existingHint, const QString& shown) {
    QString hint = existingHint;
    if (!hint.isEmpty()) hint += ' ';
    if (!shown.isEmpty())
        hint += "Left Click to launch \r\n" + shown;
    else
        hint += "Left Click to launch this hyperlink";
    return hint + "|Left Click to launch: " + shown;
}

QString shellErrorExplanation(int code) {
    switch (code) {
        case 0:
            return "The operating system is out of memory or resources.";
        case 2:
            return "The specified file was not found.";
        case 3:
            return "The specified path was not found.";
        case 5:
            return "The operating system denied access to the specified file.";
        case 8:
            return "There was not enough memory to complete the operation.";
        case 11:
            return "The .EXE file is invalid (non-Win32 .EXE or error in .EXE image).";
        case 26:
            return "A sharing violation occurred. Make sure the file is already open or locked "
                   "by another appliction.";
        case 27:
            return "The filename association is incomplete or invalid.";
        case 28:
            return "The DDE transaction could not be completed because the request timed out.";
        case 29:
            return "The DDE transaction failed.";
        case 30:
            return "The DDE transaction could not be completed because other DDE transactions "
                   "were being processed.";
        case 31:
            return "There is no application associated with the given filename extension.";
        case 32:
            return "The specified dynamic-link library was not found.";
        default:
            return {};
    }
}

std::optional<QString> LaunchUrl(const QString& address, const LaunchConfirmation& confirm) {
    // An address that is empty or only spaces ends here without a message.
    if (QString(address).remove(' ').isEmpty()) return std::nullopt;
    const QString target = launchTarget(address);
    switch (launchVerdictOf(target)) {
        case LaunchVerdict::Refuse:
            return target + "\r\n" + kRefusedLaunch;
        case LaunchVerdict::AskFirst:
            // A missing `confirm` counts as a no. A no is the person's own choice, so no message
            // comes back.
            if (!confirm || !confirm(QString("Open %1 with the default application?").arg(target)))
                return std::nullopt;
            break;
        case LaunchVerdict::Open:
            break;
    }
    // A browser that took the address ends the launch; going on would open it a second time.
    if (IsWebAddress(target) && openViaBrowser(target)) return std::nullopt;
    return launchFailure(target, ShellOpen(target));
}

}  // namespace qb
