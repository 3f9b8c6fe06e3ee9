/*
 * Runs pelloria-save. RunSaveTool parses the arguments into Options, checks the command and its
 * number of files, then dispatches to Decode, Encode, ShowTree or Salvage. Reading goes through
 * LoadText, which deciphers with the chosen key unless --plain is given. Writing goes through
 * WriteEncryptedFile with that same key. Status 2 marks a bad command line, and 1 a file that
 * could not be read, parsed or written.
 */
#include "tools/save/SaveTool.h"

#include "persist/ConfigTree.h"
#include "persist/EncryptedFile.h"
#include "persist/SettingsSalvage.h"
#include "platform/FileBytes.h"

#include <fstream>
#include <iostream>
#include <optional>

namespace pelloria {

namespace {

constexpr const char* kUsage = R"(usage: pelloria-save COMMAND ... [--key K]

Looks into and repairs the game's enciphered files under save/ (sv.dat, the
player database, and sv_NAME.dat, each player's options and interrupted game).

commands:
  decode FILE              print the deciphered text, byte for byte
  encode IN OUT            encipher IN (standard input when IN is -) into OUT;
                           OUT is replaced only once it is completely written
  entries FILE [--plain]   print one line per setting: key, a tab, stored text
  format FILE [--plain]    print the settings as the game writes them
  salvage FILE OUT         recover what still reads in a damaged FILE (such as
                           one the game kept as FILE.damaged-...) into OUT,
                           enciphered as the game reads it; every line that
                           could not be read is listed on standard output

options:
  --key K    the key to use; the game's saved files use "OptStore" (the default)
  --plain    FILE is plain text, not enciphered
  --help     this text

A file that is missing, short or damaged, or enciphered with another key, is
named on standard error with the problem, and the exit status is 1. entries and
format still print what they could read before a fault in the text.
)";

// Filled by ParseArguments. files holds every word after the command, and key starts as
// kOptionsKey until --key replaces it.
struct Options {
    std::string command;
    std::vector<std::string> files;
    std::string key{kOptionsKey};
    bool plain = false;
    bool help = false;
};

// Flags may appear anywhere. The first other word is the command and the rest are files; even a
// word starting with "-" counts as one. Only a trailing --key fails, as in "decode --key". With a
// repeated --key the last value is used.
std::optional<Options> ParseArguments(const std::vector<std::string>& args, std::ostream& err) {
    Options options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--help" || arg == "-h") {
            options.help = true;
        } else if (arg == "--plain") {
            options.plain = true;
        } else if (arg == "--key") {
            if (i + 1 >= args.size()) {
                err << "pelloria-save: --key needs a value\n";
                return std::nullopt;
            }
            options.key = args[++i];
        } else if (options.command.empty()) {
            options.command = arg;
        } else {
            options.files.push_back(arg);
        }
    }
    return options;
}

// Any outcome other than kOk counts as failure.
bool ReadWholeFile(const std::string& path, std::string& contents) {
    return ReadFileBytes(path, contents) == FileRead::kOk;
}

// The text of FILE, deciphered unless --plain; reports a failure on `err`.
std::optional<std::string> LoadText(const Options& options, std::ostream& err) {
    // files[0] exists because RunSaveTool checks the file count before dispatching.
    const std::string& path = options.files[0];
    std::string text;
    if (options.plain) {
        if (!ReadWholeFile(path, text)) {
            err << "pelloria-save: " << path << ": cannot be opened\n";
            return std::nullopt;
        }
        return text;
    }
    // A wrong key and a short or damaged file each get a status, which is described in words on
    // err.
    ContainerStatus status = ReadEncryptedFileStatus(path, text, options.key);
    if (status != ContainerStatus::kOk) {
        err << "pelloria-save: " << path << ": " << DescribeContainerStatus(status) << "\n";
        return std::nullopt;
    }
    return text;
}

int Decode(const Options& options, std::ostream& out, std::ostream& err) {
    std::optional<std::string> text = LoadText(options, err);
    if (!text) {
        return 1;
    }
    // write sends the text byte for byte, NUL bytes included.
    out.write(text->data(), static_cast<std::streamsize>(text->size()));
    return 0;
}

int Encode(const Options& options, std::istream& in, std::ostream& err) {
    // in is read only when IN is "-".
    const std::string& source = options.files[0];
    const std::string& target = options.files[1];
    std::string text;
    FileRead read = FileRead::kOk;
    if (source == "-") {
        // Reading stops one chunk past the limit: enough to know it is too long.
        char chunk[1 << 16];
        // Stops once the text passes the limit or the input runs out. A final partial chunk is
        // kept because gcount is still above zero after a short read. With a limit of 100000, two
        // 65536-byte chunks give 131072 bytes and reading stops.
        while (text.size() <= kMaxEncryptedTextSize &&
               (in.read(chunk, sizeof chunk) || in.gcount() > 0)) {
            text.append(chunk, static_cast<std::size_t>(in.gcount()));
        }
        read = text.size() > kMaxEncryptedTextSize ? FileRead::kTooLarge : FileRead::kOk;
    } else {
        // A named file is read with the same limit.
        read = ReadFileBytes(source, text, kMaxEncryptedTextSize);
    }
    if (read == FileRead::kUnreadable) {
        err << "pelloria-save: " << source << ": cannot be opened\n";
        return 1;
    }
    if (read == FileRead::kTooLarge) {
        err << "pelloria-save: " << source << ": too large: a saved file holds at most "
            << kMaxEncryptedTextSize << " bytes of text; nothing was written\n";
        return 1;
    }
    // On any read failure above, the function has already returned, so OUT is left untouched.
    if (!WriteEncryptedFile(target, text, options.key)) {
        err << "pelloria-save: " << target << ": cannot be written\n";
        return 1;
    }
    return 0;
}

// entries and format: both print what was parsed, even after a fault.
int ShowTree(const Options& options, std::ostream& out, std::ostream& err) {
    std::optional<std::string> text = LoadText(options, err);
    if (!text) {
        return 1;
    }
    ConfigTree tree;
    // Parse returns 0 on success. On failure the tree keeps the entries read before the fault, and
    // they are still printed.
    const bool parsed = tree.Parse(*text) == 0;
    if (options.command == "entries") {
        for (const auto& [key, stored] : tree.Entries()) {
            out << key << '\t' << stored << '\n';
        }
    } else {
        out << tree.Serialize();
    }
    // The fault is reported only after the output, so both commands show the partial result first.
    if (!parsed) {
        err << "pelloria-save: " << options.files[0]
            << ": the settings text has a fault; the entries before it are shown\n";
        return 1;
    }
    return 0;
}

} // namespace

// Every entry that still reads goes to OUT; what was lost is listed.
int Salvage(const Options& options, std::ostream& out, std::ostream& err) {
    const std::string& source = options.files[0];
    const std::string& target = options.files[1];
    std::string file;
    // Reads the raw bytes, capped at kMaxEncryptedFileSize, before any deciphering.
    if (ReadFileBytes(source, file, kMaxEncryptedFileSize) != FileRead::kOk) {
        err << "pelloria-save: " << source << ": cannot be opened\n";
        return 1;
    }
    // With --plain the bytes are salvaged as text; otherwise they are deciphered with the key.
    SalvagedSettings salvaged =
        options.plain ? SalvageText(file) : SalvageEncrypted(file, options.key);
    if (!salvaged.deciphered) {
        err << "pelloria-save: " << source << ": too short to hold anything\n";
        return 1;
    }
    // The result is enciphered with the key even when the input was plain.
    if (!WriteEncryptedFile(target, salvaged.tree.Serialize(), options.key)) {
        err << "pelloria-save: " << target << ": cannot be written\n";
        return 1;
    }
    out << salvaged.tree.Entries().size() << " entries recovered into " << target << "\n";
    // A matching checksum with nothing lost means the file was intact. A mismatch with nothing
    // lost means the damage fell outside the entries. Otherwise each lost line is listed.
    if (salvaged.checksumMatched && salvaged.lost.empty()) {
        out << "the file was not damaged: nothing was lost\n";
    } else if (salvaged.lost.empty()) {
        out << "the damage lay outside the entries: nothing was lost\n";
    }
    for (const std::string& line : salvaged.lost) {
        out << "lost " << line << "\n";
    }
    return 0;
}

// --help is handled before the command is checked, so it is accepted even with an unknown command.
int RunSaveTool(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
                std::ostream& err) {
    std::optional<Options> options = ParseArguments(args, err);
    if (!options) {
        return 2;
    }
    if (options->help) {
        out << kUsage;
        return 0;
    }
    const std::string& command = options->command;
    // encode and salvage take IN and OUT, and the others take one FILE, so "decode a b" is
    // rejected for its number of files.
    const std::size_t wanted = command == "encode" || command == "salvage" ? 2 : 1;
    const bool known = command == "decode" || command == "encode" || command == "entries" ||
                       command == "format" || command == "salvage";
    if (!known || options->files.size() != wanted) {
        err << (known ? "pelloria-save: wrong number of files for " + command
                      : "pelloria-save: unknown command '" + command + "'")
            << "\n"
            << kUsage;
        return 2;
    }
    if (command == "decode") {
        return Decode(*options, out, err);
    }
    if (command == "encode") {
        return Encode(*options, in, err);
    }
    if (command == "salvage") {
        return Salvage(*options, out, err);
    }
    // Only entries and format reach this point; ShowTree tells them apart by the command.
    return ShowTree(*options, out, err);
}

} // namespace pelloria
