// demogen: builds a demo program folder the program can start in.
//
//   demogen <folder> [--employees N] [--companies N]
//   demogen --upgrade <folder>
//
// The folder gets the table templates, the structure table, the menu, the company register,
// the two demo operators, Tarvel.INI, the logo and the frame's background (picture files read
// by the main window) and the demo companies with every table and index, each with 300
// employees unless --employees says otherwise. With --upgrade an existing folder, made by an
// older build, gets what this installation adds (menu rows, scripts, format-library texts,
// additional reports, the help file) and keeps everything it holds.
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/demo/demo.h"
#include "app/shell/entry.h"
#include "app/shell/scriptedport.h"
#include "app/shell/uiport.h"
#include "runtime/runtime.h"
#include "tools/demogen/picturefiles.h"

namespace {

int usage() {
    std::fprintf(stderr, "uso: demogen <carpeta> [--employees N] [--companies N]\n       demogen --upgrade <carpeta>\n");
    return 2;
}

bool count(const char* text, int& out) {
    char* end = nullptr;
    long n = std::strtol(text, &end, 10);
    if (!end || *end || n < 0 || n > 100000) return false;
    out = static_cast<int>(n);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    std::string folder;
    bool upgrade = false;
    app::demo::Options options;
    options.employees = 300;   // a few hundred unless asked otherwise
    options.operators = true;  // the two demo operators (see app/demo/demo.h)
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--upgrade") {
            upgrade = true;
        } else if (a == "--employees" && i + 1 < argc) {
            if (!count(argv[++i], options.employees)) return usage();
        } else if (a == "--companies" && i + 1 < argc) {
            if (!count(argv[++i], options.companies) || options.companies < 1 || options.companies > 99) return usage();
        } else if (!a.empty() && a[0] != '-' && folder.empty()) {
            folder = a;
        } else {
            return usage();
        }
    }
    if (folder.empty()) return usage();
    rt::runtime();
    app::registerShellFunctions();
    rt::runtime().call("ERRORSYS");
    // The messages of the jobs (ININOM's "Proceso terminado.....") are recorded, not shown.
    auto quiet = std::make_unique<app::ui::ScriptedPort>();
    app::ui::ScriptedPort* port = quiet.get();
    app::ui::installPort(std::move(quiet));
    std::string error;
    if (upgrade) {
        std::vector<std::string> added;
        if (!app::demo::upgradeProgramFolder(folder, added, error)) {
            std::fprintf(stderr, "demogen: %s\n", error.c_str());
            return 1;
        }
        for (const std::string& line : added) std::printf("demogen: agregado %s\n", line.c_str());
        std::printf("demogen: %s actualizada (%zu agregado(s))\n", folder.c_str(), added.size());
        return 0;
    }
    if (!app::demo::createProgramFolder(folder, options, error)) {
        std::fprintf(stderr, "demogen: %s\n", error.c_str());
        for (const app::ui::Shown& s : port->shown())
            if (s.kind != "wait" && s.kind != "meter") std::fprintf(stderr, "  %s: %s\n", s.title.c_str(), s.message.c_str());
        return 1;
    }
    if (!demogen::writePictureFiles(folder, error)) {
        std::fprintf(stderr, "demogen: %s\n", error.c_str());
        return 1;
    }
    std::printf("demogen: %s listo (%d empresa(s), %d trabajador(es) cada una)\n", folder.c_str(), options.companies,
                options.employees);
    return 0;
}
