// .PCM modules: written whole or not at all, refused when damaged or of another version.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "runtime/lib/uitext.h"
#include "script/pcm.h"
#include "script_run_support.h"
#include "tests/support/scratch_dir.h"

namespace {

namespace fs = std::filesystem;

// Compiles small scripts into .PCM modules in a scratch folder and runs them, to show what a good
// module does and how a bad one is refused. The helpers carry raw bytes between files and strings,
// so a damage case can compile a module, alter its bytes in memory, write them back and run the
// result. Failed compiles and an absent module are checked apart from that table.
std::string readBytes(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

// Binary mode keeps "\n" and module bytes as given on Windows too. The old content is dropped, so
// a halved module really is shorter, and the stream closes on return, before anything reads the
// file.
void writeBytes(const fs::path& p, const std::string& s) {
    std::ofstream f(p, std::ios::binary | std::ios::trunc);
    f << s;
}

fs::path compiled(const std::string& source) {
    fs::path dir = testsupport::scratchDir();
    fs::path prg = dir / "CALC.PRG";
    writeBytes(prg, source);
    scripttest::ensureRegistered();
    std::string module, error;
    // EXPECT rather than ASSERT, which cannot be used in a function that returns a value; the
    // caller goes on after a failure.
    EXPECT_TRUE(script::compileModuleFile(prg.string(), module, error)) << error;
    return module;
}

TEST(Modules, EntryGetsTheArguments) {
    fs::path module = compiled("FUNCTION Calc( cCode )\n? 'empleado', cCode\nRETURN 1\n");
    EXPECT_EQ(fs::path(module).filename().string(), "CALC.PCM");
    // The entry is Calc, not a Main, and E001 arrives as cCode. The output starts with the line
    // break because ? writes it before its values.
    EXPECT_EQ(scripttest::runCapturingModule(module.string(), {rt::Value::string("E001")}), "\nempleado E001");
}

TEST(Modules, CompileErrorLeavesNoModule) {
    fs::path dir = testsupport::scratchDir();
    fs::path prg = dir / "BAD.PRG";
    writeBytes(prg, "PROCEDURE Main\nIF .T.\n");
    std::string module, error;
    EXPECT_FALSE(script::compileModuleFile(prg.string(), module, error));
    EXPECT_NE(error.find("Unclosd control structure, line: 2"), std::string::npos) << error;
    EXPECT_FALSE(fs::exists(dir / "BAD.PCM"));
    // The temporary name is checked too, so a failed compile may leave neither a finished module
    // nor a partial one.
    EXPECT_FALSE(fs::exists(dir / "BAD.PCM.tmp"));
}

struct Damage {
    const char* what;
    // A plain function pointer, so the lambdas in the table cannot capture anything.
    void (*apply)(std::string&);
    const char* error;
};

class DamagedModules : public ::testing::TestWithParam<Damage> {};

TEST_P(DamagedModules, AreRefusedWithAClearError) {
    fs::path module = compiled("PROCEDURE Main\n? 'no debe correr'\n");
    std::string bytes = readBytes(module);
    GetParam().apply(bytes);
    writeBytes(module, bytes);
    std::string out = scripttest::runCapturingModule(module.string());
    // Without this check, a module that ran and then reported an error would pass.
    EXPECT_EQ(out.find("no debe correr"), std::string::npos) << out;
    EXPECT_NE(out.find(GetParam().error), std::string::npos) << GetParam().what << ": " << out;
}

// The flipped byte keeps the length, so size alone cannot reveal it. The last row sets the byte at
// offset 4 to 9, and the error must show that 9 rather than report damage.
const Damage kDamages[] = {
    {"truncated", [](std::string& b) { b.resize(b.size() / 2); }, rt::uiText<u8"Error PP/9011 Módulo compilado dañado">},
    {"flipped byte", [](std::string& b) { b[b.size() / 2] ^= 0x40; }, rt::uiText<u8"Error PP/9011 Módulo compilado dañado">},
    {"not a module", [](std::string& b) { b = "PROCEDURE Main"; }, rt::uiText<u8"Error PP/9011 Módulo compilado dañado">},
    {"empty", [](std::string& b) { b.clear(); }, rt::uiText<u8"Error PP/9011 Módulo compilado dañado">},
    {"other version", [](std::string& b) { b[4] = 9; }, rt::uiText<u8"Error PP/9012 Módulo compilado de otra versión (9)">},
};

INSTANTIATE_TEST_SUITE_P(Pcm, DamagedModules, ::testing::ValuesIn(kDamages));

TEST(Modules, MissingModuleIsAnOpenError) {
    std::string out = scripttest::runCapturingModule("no_such_module.PCM");
    EXPECT_NE(out.find(rt::uiText<u8"Error PP/9010 No se puede abrir el módulo compilado">), std::string::npos) << out;
}

}  // namespace
