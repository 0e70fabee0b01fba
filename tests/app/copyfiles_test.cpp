// COPYFILES: a missing source copies nothing; files are copied block by block; a target that
// cannot be written is reported, leaves nothing half-written and ends the job.
#include "app/shell/copyfiles.h"

#include <filesystem>

#include "tests/app/app_fixture.h"

namespace apptest {
namespace {

namespace fs = std::filesystem;
using rt::Value;

// Runs COPYFILES on real files in the case's folder and checks its answer, the messages and meter
// on the port, and what is left on disk. Sources and targets are two lists paired by position,
// with the block size as third argument. After a job, finished or failed, no .$CP file may remain
// anywhere under the folder.
class CopyFilesTest : public AppTest {
protected:
    Value copy(std::vector<std::string> from, std::vector<std::string> to, int64_t block = 7) {
        std::vector<Value> a, b;
        for (auto& s : from) a.push_back(text(s));
        for (auto& s : to) b.push_back(text(s));
        return call("COPYFILES", {Value::array(a), Value::array(b), num(block)});
    }
    bool anyAsideFile() const {
        for (const auto& e : fs::recursive_directory_iterator(folder()))
            if (e.path().extension() == ".$CP") return true;
        return false;
    }
};

TEST_F(CopyFilesTest, AMissingSourceCopiesNothing) {
    writeFile(folder() / "uno.txt", "uno");
    EXPECT_FALSE(copy({"uno.txt", "falta.txt"}, {"uno.bak", "falta.bak"}).asLogical());
    EXPECT_EQ(port().last().message, "Archivo no encontrado: falta.txt");
    // uno.txt exists and comes first, yet it is not copied: one missing source stops the job
    // before anything is written.
    EXPECT_FALSE(fs::exists(folder() / "uno.bak"));
}

TEST_F(CopyFilesTest, EveryFileIsCopiedWhole) {
    // 30005 bytes in blocks of 10000 make three full blocks and a tail of 5.
    std::string big(10000 * 3 + 5, 'x');
    // 10000 is not a multiple of 26, so neighbouring blocks start on different letters and a
    // repeated or swapped block would show.
    for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>('a' + i % 26);
    writeFile(folder() / "uno.txt", big);
    writeFile(folder() / "dos.txt", "");
    // An existing target must be replaced whole, not kept or added to.
    writeFile(folder() / "uno.bak", "viejo");
    EXPECT_TRUE(copy({"uno.txt", "dos.txt"}, {"uno.bak", "dos.bak"}, 10000).asLogical());
    EXPECT_EQ(readFile(folder() / "uno.bak"), big);
    EXPECT_TRUE(fs::exists(folder() / "dos.bak"));
    EXPECT_EQ(fs::file_size(folder() / "dos.bak"), 0u);
    EXPECT_EQ(port().meterDone(), 100);
    EXPECT_FALSE(port().meterShowing());
    EXPECT_FALSE(anyAsideFile());
}

// A folder where the target should go, and a folder that does not exist: told, not done.
TEST_F(CopyFilesTest, ATargetThatCannotBeWrittenIsReportedAndEndsTheJob) {
    writeFile(folder() / "uno.txt", "contenido");
    writeFile(folder() / "dos.txt", "otro");
    fs::create_directory(folder() / "ocupado");
    struct Case {
        const char* target;
    };
    for (const Case& c : {Case{"ocupado"}, Case{"nohay\\uno.txt"}}) {
        EXPECT_FALSE(copy({"uno.txt", "dos.txt"}, {c.target, "dos.bak"}).asLogical()) << c.target;
        EXPECT_EQ(port().last().kind, "choose");
        EXPECT_EQ(port().last().message.rfind(std::string("No se pudo copiar ") + c.target, 0), 0u) << port().last().message;
        // The second pair could be copied, so its absence shows that the first failure ended the
        // job.
        EXPECT_FALSE(fs::exists(folder() / "dos.bak"));
        EXPECT_FALSE(port().meterShowing());
        EXPECT_FALSE(anyAsideFile());
    }
    EXPECT_TRUE(fs::is_directory(folder() / "ocupado"));
}

}  // namespace
}  // namespace apptest
