// datatypes.library's error texts: each code of the library has its own,
// and any other code gets a plain text rather than none.
#include <set>
#include <string>

#include "platform/datatypes.h"
#include "support/booted_platform.h"

namespace {

class DataTypesLibrary : public BootedPlatform {
protected:
    void SetUp() override {
        BootedPlatform::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_NE(OpenInterface("datatypes.library", IDataTypes), nullptr);
    }
    DataTypesIFace* IDataTypes = nullptr;
};

TEST_F(DataTypesLibrary, EveryErrorCodeHasAText) {
    std::set<std::string> texts;
    for (ULONG id :
         {DTERROR_UNKNOWN_DATATYPE, DTERROR_COULDNT_SAVE, DTERROR_COULDNT_OPEN, DTERROR_COULDNT_SEND_MESSAGE,
          DTERROR_COULDNT_OPEN_CLIPBOARD, DTERROR_UNKNOWN_COMPRESSION, DTERROR_NOT_ENOUGH_DATA, DTERROR_INVALID_DATA,
          DTERROR_NOT_AVAILABLE, DTERROR_NOT_ENOUGH_MEMORY, DTERROR_PRINTING_NOT_SUPPORTED, DTERROR_PRINT_RUNNING}) {
        CONST_STRPTR text = IDataTypes->GetDTString(id);
        ASSERT_NE(text, nullptr) << id;
        texts.insert(text);
    }
    EXPECT_EQ(texts.size(), 12u);  // one of its own each
}

TEST_F(DataTypesLibrary, AnUnknownCodeGetsAPlainText) {
    EXPECT_STREQ(IDataTypes->GetDTString(2999), "unknown data type error");
    EXPECT_STREQ(IDataTypes->GetDTString(DTERROR_Dummy + 5), "unknown data type error");
}

}  // namespace
