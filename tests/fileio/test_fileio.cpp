#include "fileio/fileio.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Each test works in a fresh folder of its own and goes back afterwards.
class FileioTest : public ::testing::Test {
protected:
    void SetUp() override {
        old_ = fs::current_path();
        dir_ = fs::temp_directory_path() /
               ("quintor_fileio_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        fs::current_path(dir_);
    }
    void TearDown() override {
        fs::permissions(dir_, fs::perms::owner_all);
        fs::current_path(old_);
        fs::remove_all(dir_);
    }
    fs::path old_, dir_;
};

std::string slurp(const std::string& name) {
    std::string s;
    EXPECT_FALSE(fileio::read_file(name, s).has_value());
    return s;
}

} // namespace

TEST_F(FileioTest, AtomicWriteReplacesAndLeavesNoTemporary) {
    ASSERT_FALSE(fileio::write_file_atomic("A.TXT", "old").has_value());
    ASSERT_FALSE(fileio::write_file_atomic("A.TXT", "new\r\n").has_value());
    EXPECT_EQ(slurp("A.TXT"), "new\r\n");
    EXPECT_EQ(std::distance(fs::directory_iterator("."), fs::directory_iterator()), 1);
}

TEST_F(FileioTest, FailedWriteKeepsTheOldFile) {
    if (::geteuid() == 0) {
        // root may write anywhere; a folder that is a file stands in for a protected one
        ASSERT_FALSE(fileio::write_file_atomic("A.TXT", "old").has_value());
        auto err = fileio::write_file_atomic("A.TXT/X", "new");
        ASSERT_TRUE(err.has_value());
        EXPECT_EQ(err->file, "A.TXT/X");
        EXPECT_EQ(slurp("A.TXT"), "old");
        return;
    }
    ASSERT_FALSE(fileio::write_file_atomic("A.TXT", "old").has_value());
    fs::permissions(dir_, fs::perms::owner_read | fs::perms::owner_exec);
    auto err = fileio::write_file_atomic("A.TXT", "new");
    ASSERT_TRUE(err.has_value());
    EXPECT_EQ(err->reason, "Zugriff verweigert");
    EXPECT_EQ(slurp("A.TXT"), "old");
}

TEST_F(FileioTest, WriteProtectedFilesAreRefusedAndPermissionsKept) {
    ASSERT_FALSE(fileio::write_file_atomic("A.ORB", "alt").has_value());
    fs::permissions("A.ORB", fs::perms::owner_read | fs::perms::group_read);
    auto err = fileio::write_file_atomic("A.ORB", "neu");
    ASSERT_TRUE(err.has_value());
    EXPECT_EQ(err->reason, "Datei ist schreibgesch\x81tzt");
    ASSERT_FALSE(fileio::write_file_atomic("B.ORB", "neu").has_value());
    EXPECT_TRUE(fileio::rename_replace("B.ORB", "A.ORB").has_value());
    EXPECT_TRUE(fileio::remove_unless_read_only("A.ORB").has_value());
    EXPECT_EQ(slurp("A.ORB"), "alt");
    EXPECT_EQ(fs::status("A.ORB").permissions(), fs::perms::owner_read | fs::perms::group_read);

    fs::permissions("B.ORB", fs::perms::owner_read | fs::perms::owner_write);
    ASSERT_FALSE(fileio::write_file_atomic("B.ORB", "neuer").has_value());
    EXPECT_EQ(fs::status("B.ORB").permissions(), fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(slurp("B.ORB"), "neuer");
}

TEST_F(FileioTest, FindsFixedNamesWithoutRegardToCase) {
    EXPECT_EQ(fileio::find_name("controlp.ini"), "CONTROLP.INI");
    ASSERT_FALSE(fileio::write_file_atomic("Controlp.Ini", "x").has_value());
    EXPECT_EQ(fileio::find_name("CONTROLP.INI"), "Controlp.Ini");
    EXPECT_EQ(fileio::find_name("controlp.ini"), "Controlp.Ini");
}

TEST_F(FileioTest, RemoveAndReadErrors) {
    EXPECT_FALSE(fileio::remove_file("MISSING.ORB").has_value());
    std::string s;
    auto err = fileio::read_file("MISSING.ORB", s);
    ASSERT_TRUE(err.has_value());
    EXPECT_EQ(err->file, "MISSING.ORB");
    EXPECT_EQ(err->reason, "Datei nicht gefunden");
    ASSERT_FALSE(fileio::write_file_atomic("BIG", std::string(100, 'x')).has_value());
    EXPECT_TRUE(fileio::read_file("BIG", s, 99).has_value());
    EXPECT_FALSE(fileio::read_file("BIG", s, 100).has_value());
}

TEST_F(FileioTest, ReadingANamedPipeOrFolderFailsAtOnce) {
    ASSERT_EQ(::mkfifo("PIPE.ORB", 0644), 0);
    fs::create_directory("DIR.ORB");
    std::string s;
    EXPECT_TRUE(fileio::read_file("PIPE.ORB", s).has_value());
    EXPECT_TRUE(fileio::read_file("DIR.ORB", s).has_value());
}

TEST_F(FileioTest, OutputFileWritesAndChecks) {
    fileio::OutputFile f;
    ASSERT_FALSE(f.create("ORBREIH.TMP").has_value());
    ASSERT_FALSE(f.write("line\r\n").has_value());
    ASSERT_FALSE(f.close().has_value());
    EXPECT_EQ(slurp("ORBREIH.TMP"), "line\r\n");
    EXPECT_TRUE(f.write("more").has_value()); // closed
    fileio::OutputFile g;
    EXPECT_TRUE(g.create("NOFOLDER/X.TMP").has_value());
}

TEST_F(FileioTest, UserDeleteRefusesReadOnlyFilesAndKeepsThem) {
    ASSERT_FALSE(fileio::write_file_atomic("RO.ORB", "x").has_value());
    ASSERT_FALSE(fileio::write_file_atomic("RW.ORB", "x").has_value());
    fs::permissions("RO.ORB", fs::perms::owner_read | fs::perms::group_read);
    auto err = fileio::remove_unless_read_only("RO.ORB");
    ASSERT_TRUE(err.has_value());
    EXPECT_EQ(err->file, "RO.ORB");
    EXPECT_EQ(err->reason, "Datei ist schreibgesch\x81tzt");
    EXPECT_TRUE(fileio::exists("RO.ORB"));
    EXPECT_FALSE(fileio::remove_unless_read_only("RW.ORB").has_value());
    EXPECT_FALSE(fileio::exists("RW.ORB"));
    EXPECT_FALSE(fileio::remove_unless_read_only("MISSING.ORB").has_value());
    fs::create_directory("DIR.ORB");
    EXPECT_TRUE(fileio::remove_unless_read_only("DIR.ORB").has_value());
}
