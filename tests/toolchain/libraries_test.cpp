// Checks that the third-party libraries and the C++ library work on this platform.
#include <gtest/gtest.h>

#include <ffi.h>
#include <pcre2.h>
#include <zlib.h>

#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#endif

#include "tests/support/scratch_dir.h"
#include "tests/support/source_dir.h"

TEST(Toolchain, ZlibRoundTrip) {
  std::string text;
  for (int i = 0; i < 200; ++i) text += "salary line " + std::to_string(i) + "\n";
  // compressBound gives the largest size this input can pack to, so compress2 cannot run out of
  // room. packedSize is that capacity going in and the real packed length coming out.
  uLongf packedSize = compressBound(text.size());
  std::vector<Bytef> packed(packedSize);
  ASSERT_EQ(compress2(packed.data(), &packedSize, reinterpret_cast<const Bytef*>(text.data()), text.size(), 9), Z_OK);
  EXPECT_LT(packedSize, text.size());
  std::string back(text.size(), '\0');
  uLongf backSize = back.size();
  // backSize works the same way: the room available on entry, the number of bytes restored on
  // return.
  ASSERT_EQ(uncompress(reinterpret_cast<Bytef*>(back.data()), &backSize, packed.data(), packedSize), Z_OK);
  EXPECT_EQ(back, text);
}

TEST(Toolchain, Pcre2Match) {
  int err = 0;
  PCRE2_SIZE errOffset = 0;
  pcre2_code* re = pcre2_compile(reinterpret_cast<PCRE2_SPTR>("^(\\w+)-(\\d{4})$"), PCRE2_ZERO_TERMINATED,
                                 PCRE2_UTF, &err, &errOffset, nullptr);
  ASSERT_NE(re, nullptr);
  pcre2_jit_compile(re, PCRE2_JIT_COMPLETE);  // may be unavailable; matching works either way
  pcre2_match_data* md = pcre2_match_data_create_from_pattern(re, nullptr);
  const std::string subject = "payroll-2024";
  int rc = pcre2_match(re, reinterpret_cast<PCRE2_SPTR>(subject.c_str()), subject.size(), 0, 0, md, nullptr);
  // A successful match returns one more than the highest group that matched: groups 1 and 2 give
  // 3.
  EXPECT_EQ(rc, 3);
  PCRE2_SIZE* ov = pcre2_get_ovector_pointer(md);
  // The vector holds start and end offsets in pairs, with the whole match first. Group 2 is
  // therefore at ov[4] and ov[5], here 8 and 12.
  EXPECT_EQ(subject.substr(ov[4], ov[5] - ov[4]), "2024");
  pcre2_match_data_free(md);
  pcre2_code_free(re);
}

static int addThree(int a, int b, int c) { return a + b + c; }

TEST(Toolchain, FfiCall) {
  ffi_cif cif;
  ffi_type* args[3] = {&ffi_type_sint, &ffi_type_sint, &ffi_type_sint};
  // The cif keeps a pointer to args instead of copying it, so the array has to live until ffi_call
  // is done.
  ASSERT_EQ(ffi_prep_cif(&cif, FFI_DEFAULT_ABI, 3, &ffi_type_sint, args), FFI_OK);
  int a = 1, b = 20, c = 300;
  void* values[3] = {&a, &b, &c};
  // libffi widens a small integer result to a full ffi_arg, so a plain int here could be written
  // past its end.
  ffi_arg result = 0;
  ffi_call(&cif, FFI_FN(addThree), &result, values);
  EXPECT_EQ(static_cast<int>(result), 321);
}

TEST(Toolchain, ThreadsAndMutex) {
  std::mutex m;
  int total = 0;
  std::vector<std::jthread> workers;
  for (int i = 0; i < 4; ++i) {
    workers.emplace_back([&] {
      for (int k = 0; k < 1000; ++k) {
        std::lock_guard<std::mutex> lock(m);
        ++total;
      }
    });
  }
  // Destroying a jthread joins it, so after this no worker is running and total can be read
  // without the mutex.
  workers.clear();
  EXPECT_EQ(total, 4000);
}

TEST(Toolchain, RunsInTestWorkFolder) {
  EXPECT_EQ(std::filesystem::current_path().filename(), "testwork");
  std::filesystem::path dir = testsupport::scratchDir();
  EXPECT_EQ(dir.filename(), "Toolchain.RunsInTestWorkFolder");
  { std::ofstream(dir / "probe.txt") << "ok\n"; }
  EXPECT_TRUE(std::filesystem::exists(dir / "probe.txt"));
}

#ifdef _WIN32
TEST(Toolchain, Win32Api) {
  wchar_t buf[8] = {};
  int n = MultiByteToWideChar(CP_UTF8, 0, "\xC3\xB1", -1, buf, 8);  // "ñ"
  // The length -1 makes the terminator count too: one letter and the closing zero.
  EXPECT_EQ(n, 2);
  EXPECT_EQ(buf[0], L'\x00F1');
  EXPECT_NE(GetCurrentProcessId(), 0u);
}
#endif

TEST(Toolchain, ReadsSourceTree) {
  std::ifstream in(testsupport::sourceDir() / "tests" / "CMakeLists.txt");
  ASSERT_TRUE(in.good());
  std::string first;
  std::getline(in, first);
  // Searching backwards from position 0 can only match at the very start, so this is a prefix
  // test.
  EXPECT_EQ(first.rfind("# Unit tests.", 0), 0u);
}
