// vantor_docgen: renders the user manual (HTML), the man page and the bash
// completion from docs/manual.txt, the option table, the value vocabularies,
// the filename-mask tokens and the program's own help text. The build runs it
// after linking vantor; any option or token the text does not describe stops
// the build, so the documents cannot fall behind the code.
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "core/product.h"
#include "formats/catalogue.h"
#include "help_capture.h"
#include "manual_source.h"
#include "option_docs.h"
#include "renderers.h"

namespace {

using namespace vantor;
using namespace vantor::docgen;

bool ReadFile(const std::string& path, std::string& text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream s;
    s << in.rdbuf();
    text = s.str();
    return true;
}

// Written beside the target and renamed over it, so a failed run never
// leaves half a document that looks up to date.
bool WriteFile(const std::string& path, const std::string& text) {
    const std::string temporary = path + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out) return false;
        out << text;
        if (!out.flush()) return false;
    }
    return std::rename(temporary.c_str(), path.c_str()) == 0;
}

int Fail(const std::string& message) {
    std::fprintf(stderr, "vantor_docgen: %s\n", message.c_str());
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    std::map<std::string, std::string> args;
    for (int i = 1; i + 1 < argc; i += 2) args[argv[i]] = argv[i + 1];
    for (const char* key : {"--source", "--program", "--html", "--man", "--completion"})
        if (args[key].empty())
            return Fail(
                "usage: vantor_docgen --source manual.txt --program vantor --html out.html "
                "--man out.1 --completion out.bash");

    std::string text, error;
    if (!ReadFile(args["--source"], text)) return Fail("cannot read " + args["--source"]);
    Manual manual;
    if (!ParseManual(text, manual, error)) return Fail(error);
    if (!ResolveOptionEntries(manual, error)) return Fail(error);

    std::vector<std::string> help;
    if (!CaptureHelp(args["--program"], help, error)) return Fail(error);
    bool helpPlaced = false;
    for (Block& b : manual.blocks)
        if (b.kind == Block::Kind::Help) {
            b.lines = help;
            helpPlaced = true;
        }
    if (!helpPlaced) return Fail("manual.txt has no @help block");

    const std::string version = VersionText(kVersionNumber);
    const std::string html = RenderHtml(manual, ProductTitle(), version);
    const std::string man = RenderMan(manual, version);
    const std::string completion = RenderCompletion(manual, OutputFormatList());
    if (!WriteFile(args["--html"], html) || !WriteFile(args["--man"], man) ||
        !WriteFile(args["--completion"], completion))
        return Fail("cannot write the outputs");
    return 0;
}
