// The spreadsheet stand-in: CSV worksheets read by column and row name, cells written back, names that
// would leave the worksheet folder refused, and the credential taken from the environment only.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <optional>

#include "engine/core/Log.h"
#include "engine/services/Spreadsheet.h"
#include "engine/testing/Testing.h"

using engine::LocalSpreadsheet;
using engine::Worksheet;

namespace {

class SpreadsheetTest : public engine::testing::RuntimeTest {
protected:
    // The base class, and with it the data folder, is built before sheets, so its path can be used
    // in the initializer. The folder must exist before the file is opened, because a stream does
    // not create folders.
    SpreadsheetTest() : sheets(data.Path() / "sheets") {
        std::filesystem::create_directories(data.Path() / "sheets" / "balance");
        // The text mixes both line endings and has a quoted comma, doubled quotes, a line break
        // inside quotes and a row that ends before its last column.
        std::ofstream(data.Path() / "sheets" / "balance" / "Prices.csv")
            << "Product,Price,Note\r\nApple,5,\"red, round\"\nPear,7\n\"Star \"\"fruit\"\"\",12,\"two\nlines\"\n";
    }
    std::optional<Worksheet> Read(const std::string& id, const std::string& name) {
        std::optional<Worksheet> got;
        // The callback writes to a local by reference, which works only because it runs before
        // ReadWorksheet returns.
        sheets.ReadWorksheet(id, name, [&](std::optional<Worksheet> w) { got = std::move(w); });
        return got;
    }
    LocalSpreadsheet sheets;
};

TEST_F(SpreadsheetTest, ColumnsAndRowsAreFoundByName) {
    auto w = Read("balance", "Prices");
    ASSERT_TRUE(w);
    EXPECT_EQ(w->ColumnNames(), (std::vector<std::string>{"Product", "Price", "Note"}));
    EXPECT_EQ(w->Column("Price"), (std::vector<std::string>{"5", "7", "12"}));
    // The short Pear row reads as an empty cell, which keeps the column the same length as the
    // others.
    EXPECT_EQ(w->Column("Note"), (std::vector<std::string>{"red, round", "", "two\nlines"}));
    EXPECT_FALSE(w->Column("Cost"));
    // A row is found by its value in the first column, compared after the quotes have been
    // decoded.
    EXPECT_EQ(w->Cell("Star \"fruit\"", "Price"), "12");
    EXPECT_FALSE(w->Cell("Plum", "Price"));
}

TEST_F(SpreadsheetTest, ACellWriteKeepsTheRestOfTheWorksheet) {
    // The row has no Note cell yet, so the write must extend it, and the comma and quotes must be
    // escaped to survive reading back.
    EXPECT_TRUE(sheets.WriteCell("balance", "Prices", "Pear", "Note", "green, \"soft\""));
    EXPECT_TRUE(sheets.WriteCell("balance", "Prices", "Apple", "Price", "6"));
    EXPECT_FALSE(sheets.WriteCell("balance", "Prices", "Plum", "Price", "1"));
    EXPECT_FALSE(sheets.WriteCell("balance", "Prices", "Apple", "Cost", "1"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "no cell at row \"Plum\""));
    // Reading the worksheet again checks what was stored, including the cells that the writes did
    // not touch.
    auto w = Read("balance", "Prices");
    ASSERT_TRUE(w);
    EXPECT_EQ(w->Cell("Pear", "Note"), "green, \"soft\"");
    EXPECT_EQ(w->Cell("Apple", "Price"), "6");
    EXPECT_EQ(w->Cell("Apple", "Note"), "red, round");
    EXPECT_EQ(w->Cell("Star \"fruit\"", "Note"), "two\nlines");
}

TEST_F(SpreadsheetTest, NamesThatLeaveTheFolderAreRefused) {
    // The file really exists outside the worksheet folder, so the first two pairs would reach it
    // if their names were followed. A missing file therefore cannot explain the failure.
    std::ofstream(data.Path() / "secret.csv") << "a\n1\n";
    for (auto [id, name] : {std::pair{"..", "secret"}, std::pair{"balance", "../../secret"},
                            std::pair{"/etc", "passwd"}, std::pair{"", "Prices"}}) {
        EXPECT_FALSE(Read(id, name)) << id << " " << name;
        EXPECT_FALSE(sheets.WriteCell(id, name, "1", "a", "2"));
    }
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "refused the worksheet"));
    // A permitted name with no file behind it also gives no worksheet.
    EXPECT_FALSE(Read("balance", "Missing"));
}

TEST_F(SpreadsheetTest, TheCredentialComesFromTheEnvironmentOnly) {
    ::unsetenv(engine::SpreadsheetCredential::EnvironmentVariable);
    EXPECT_FALSE(engine::SpreadsheetCredential::FromEnvironment());
    ::setenv(engine::SpreadsheetCredential::EnvironmentVariable, "s3cr3t-token", 1);
    auto credential = engine::SpreadsheetCredential::FromEnvironment();
    ASSERT_TRUE(credential);
    EXPECT_EQ(credential->Secret(), "s3cr3t-token");
    // One read and one write run while the credential is set, giving it a chance to show up in the
    // log or in a file.
    Read("balance", "Prices");
    sheets.WriteCell("balance", "Prices", "Apple", "Price", "8");
    ::unsetenv(engine::SpreadsheetCredential::EnvironmentVariable);
    // Only part of the value is searched for, so a shortened or partly masked copy would be found
    // as well.
    for (auto& line : log.Lines()) EXPECT_EQ(line.text.find("s3cr3t"), std::string::npos) << line.text;
    for (auto& f : std::filesystem::recursive_directory_iterator(data.Path())) {
        if (!f.is_regular_file()) continue;
        std::ifstream in(f.path());
        // The empty second iterator marks the end of the stream, so the whole file is read.
        std::string all((std::istreambuf_iterator<char>(in)), {});
        EXPECT_EQ(all.find("s3cr3t"), std::string::npos) << f.path();
    }
}

}  // namespace
