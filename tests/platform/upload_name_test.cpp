// The name an archive taken from the computer gets in the working folder.
#include "platform/web/upload_name.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Case {
  const char* what;
  std::string browserName;
  std::string stored;   // the folder's name, or empty when refused
  std::string refusal;  // a part of the reason, when refused
};

class NameForUploadTest : public ::testing::TestWithParam<Case> {};

TEST_P(NameForUploadTest, GivesTheNameTheSaveDialogWouldStore) {
  const Case& c = GetParam();
  const UploadName name = NameForUpload(c.browserName, 25);
  EXPECT_EQ(name.name, c.stored);
  if (c.stored.empty()) {
    EXPECT_NE(name.refusal.find(c.refusal), std::string::npos) << name.refusal;
  } else {
    EXPECT_EQ(name.refusal, "");
  }
}

INSTANTIATE_TEST_SUITE_P(
    Names, NameForUploadTest,
    ::testing::Values(
        Case{"plain", "cubo.dwg", "cubo.dwg", ""},
        Case{"case_and_type_kept_as_the_dialog_writes_them", "Trott.FCT", "Trott.fct", ""},
        // Accented letters of code page 437 stay, in UTF-8 as the save dialog stores them.
        Case{"accented", "citt\u00e0.fct", "citt\u00e0.fct", ""},
        Case{"second_download", "cubo (1).dwg", "cubo.dwg", ""},
        Case{"tenth_download_without_blank", "cubo(12).dwg", "cubo.dwg", ""},
        Case{"blanks_dropped", "Cubo Mio.dwg", "CuboMio.dwg", ""},
        Case{"brackets_that_are_no_copy_number", "moto (a).fct", "moto(a).fct", ""},
        Case{"twenty_five_characters", std::string(25, 'a') + ".fct", std::string(25, 'a') + ".fct",
             ""},
        Case{"twenty_six_characters", std::string(26, 'a') + ".fct", "", "più di 25 caratteri"},
        Case{"a_letter_code_page_437_lacks", "\u017aaba.dwg", "", "il carattere \u017a"},
        Case{"other_type", "cubo.txt", "", "estensione"}, Case{"no_type", "cubo", "", "estensione"},
        Case{"only_a_copy_number", " (1).fct", "", "vuoto"},
        Case{"hidden", ".cubo.dwg", "", "punto"}, Case{"path", "..\\cubo.dwg", "", "/ \\ : * ?"},
        Case{"drive", "c:cubo.dwg", "", "/ \\ : * ?"},
        Case{"wildcard", "cu*o.dwg", "", "/ \\ : * ?"}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.what); });

}  // namespace
