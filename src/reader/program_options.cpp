/*
 * Settles, before any window exists, whether the program should end at once. Both functions answer
 * an exit code to end with or an empty optional to carry on, so a caller must test whether a value
 * is present: the 0 after help or version text also means stop.
 */
#include "reader/program_options.h"

#include <QtGlobal>

namespace qb {
namespace {

constexpr const char* kUsage =
    "Usage: qbreader [BOOK] [OPTIONS]\n"
    "Reads a Quillbox book (.qbp or .qbx); without BOOK, the book appended to the\n"
    "reader itself, else a start page with the books opened recently.\n"
    "\n"
    "Options:\n"
    "  -nosplash        start without the reader's splash window\n"
    "  -canexe          offer \"Save as an EXE...\"\n"
    "  -id ID           go to the rich-text note with this id\n"
    "  -goto NAME       go to the note with this name\n"
    "  -search WORDS    search the book for the words\n"
    "  -build_lexicon   build the book's word index beside the reader\n"
    "  --help, -help    print this help and exit\n"
    "  --version        print the version and exit\n";

constexpr const char* kVersion = "Karu eBook Reader 4.5 (qbreader)\n";

}  // namespace

std::optional<int> answerInformationSwitches(const QStringList& arguments, std::ostream& out) {
    // Switches match whole arguments, in any position, and help wins when the version is asked for
    // too.
    if (arguments.contains("--help") || arguments.contains("-help") || arguments.contains("-h")) {
        out << kUsage;
        return 0;
    }
    if (arguments.contains("--version")) {
        out << kVersion;
        return 0;
    }
    return std::nullopt;
}

std::optional<int> refuseWithoutDisplay(std::ostream& err) {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        if (!qEnvironmentVariableIsEmpty(name)) return std::nullopt;
    err << "qbreader: no display to show the reader on (neither DISPLAY nor WAYLAND_DISPLAY\n"
           "is set). Start it in a desktop session, or under a virtual X server such as\n"
           "xvfb-run.\n";
    return 1;
}

}  // namespace qb
