// The data tests over the SQLite staff file: the file made in the scratch folder, the soft-seek
// setting put back afterwards.
#pragma once

#include "tests/data/data_fixture.h"
#include "tests/data/sqlfixture.h"

namespace datatest {

class StaffDbTest : public DataTest {
protected:
    void SetUp() override {
        DataTest::SetUp();
        db = path("staff.db");
        ASSERT_TRUE(makeStaffDatabase(db));
    }
    void TearDown() override {
        rt::runtime().settings.softSeek = false;
        DataTest::TearDown();
    }
    std::string db;
};

}  // namespace datatest
