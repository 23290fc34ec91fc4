/*
 * Runs ReadArgs over many templates and lines and checks the returned code, the filled slots and
 * the position in the source. Most tests go through Parse, which feeds a string to one reused
 * RDArgs; those that need a caller's buffer, the process arguments or a prompt call dos_
 * themselves. Strings, numbers and value lists in the slots live as long as the values of their
 * RDArgs, so they have to be checked before the next Parse or FreeArgs. The last test covers
 * FindArg, ReadItem and StrToLong on their own.
 */
#include <cstring>

#include "dos_fixture.h"

namespace {

class ReadArgsTest : public DosTest {
protected:
    // Parses `line` against `tmpl` from an RDA_Source; returns the IoErr code.
    LONG Parse(const char* tmpl, const char* line, intptr_t* array) {
        // A second Parse in one test drops the values of the first but keeps the RDArgs, so
        // pointers from an earlier array are stale from here on.
        if (args_)
            dos_->FreeArgs(args_);
        else
            args_ = static_cast<RDArgs*>(dos_->AllocDosObject(DOS_RDARGS, nullptr));
        // The source keeps a pointer into text_, not a copy, so the assignment comes before data()
        // and size() are taken, and text_ is a member to outlive the call.
        text_ = line;
        args_->RDA_Source.CS_Buffer = text_.data();
        args_->RDA_Source.CS_Length = static_cast<LONG>(text_.size());
        args_->RDA_Source.CS_CurChr = 0;
        args_->RDA_Flags = RDAF_NOPROMPT;
        return dos_->ReadArgs(tmpl, array, args_) ? 0 : dos_->IoErr();
    }
    void TearDown() override {
        if (args_) {
            dos_->FreeArgs(args_);
            dos_->FreeDosObject(DOS_RDARGS, args_);
        }
        DosTest::TearDown();
    }
    static const char* Str(intptr_t slot) { return reinterpret_cast<const char*>(slot); }
    // A /N slot holds the address of a LONG. The slot of an omitted item stays 0 and must be
    // compared as it is, not passed here.
    static LONG Num(intptr_t slot) { return *reinterpret_cast<LONG*>(slot); }

    RDArgs* args_ = nullptr;
    std::string text_;
};

TEST_F(ReadArgsTest, ErrorsAndSuccess) {
    // A/S takes no value, so A=1 ends as too many arguments; K/K accepts nothing without its
    // keyword, so a bare word has no item to go to. 99999999999 does not fit a 32-bit LONG, whose
    // largest value is 2147483647.
    struct Case {
        const char* tmpl;
        const char* line;
        LONG code;
    } cases[] = {
        {"NAME/A", "x\n", 0},
        {"NAME/A", "\n", ERROR_REQUIRED_ARG_MISSING},
        {"NAME", "a b\n", ERROR_TOO_MANY_ARGS},
        {"N/N", "12x\n", ERROR_BAD_NUMBER},
        {"N/N", "99999999999\n", ERROR_BAD_NUMBER},
        {"N/K", "N\n", ERROR_KEY_NEEDS_ARG},
        {"N/K", "N=\n", ERROR_KEY_NEEDS_ARG},
        {"NAME", "\"open\n", ERROR_UNMATCHED_QUOTES},
        {"A/S", "A=1\n", ERROR_TOO_MANY_ARGS},
        {"T/T", "T=MAYBE\n", ERROR_BAD_NUMBER},
        {"A/X", "a\n", ERROR_BAD_TEMPLATE},
        {"A,,B", "a\n", ERROR_BAD_TEMPLATE},
        {"A/M,B/M", "a\n", ERROR_BAD_TEMPLATE},
        {"K/K", "value\n", ERROR_TOO_MANY_ARGS},
        {"FILES/M/A", "\n", ERROR_REQUIRED_ARG_MISSING},
    };
    for (const Case& c : cases) {
        intptr_t array[4] = {};
        EXPECT_EQ(Parse(c.tmpl, c.line, array), c.code) << c.tmpl << " with " << c.line;
    }
}

TEST_F(ReadArgsTest, Modifiers) {
    intptr_t array[8] = {};
    ASSERT_EQ(Parse("NAME,SIZE/N/K,ON/S,T/T,REST/F", "\"a b\" size=12 on t yes the rest  \n", array), 0);
    EXPECT_STREQ(Str(array[0]), "a b");
    EXPECT_EQ(Num(array[1]), 12);
    EXPECT_EQ(array[2], DOSTRUE);
    EXPECT_EQ(array[3], DOSTRUE);
    EXPECT_STREQ(Str(array[4]), "the rest");
}

TEST_F(ReadArgsTest, KeywordForms) {
    const char* lines[] = {"UNIT=2\n", "unit 2\n", "Unit = 2\n", "U=2\n", "U \"2\"\n"};
    for (const char* line : lines) {
        intptr_t array[2] = {};
        ASSERT_EQ(Parse("UNIT=U/K/N", line, array), 0) << line;
        EXPECT_EQ(Num(array[0]), 2) << line;
    }
}

TEST_F(ReadArgsTest, TogglesAndDefaults) {
    // A bare T flips what the caller put in the slot, so 0 gives DOSTRUE and DOSTRUE gives
    // DOSFALSE. An empty line leaves the slot alone, which the odd value 7 shows.
    struct Case {
        const char* line;
        intptr_t preset;
        intptr_t expected;
    } cases[] = {
        {"T=YES\n", 0, DOSTRUE}, {"T=no\n", DOSTRUE, DOSFALSE}, {"T ON\n", 0, DOSTRUE}, {"T OFF\n", DOSTRUE, DOSFALSE},
        {"T\n", 0, DOSTRUE},     {"T\n", DOSTRUE, DOSFALSE},    {"\n", 7, 7},
    };
    for (const Case& c : cases) {
        intptr_t array[1] = {c.preset};
        ASSERT_EQ(Parse("T/T", c.line, array), 0) << c.line;
        EXPECT_EQ(array[0], c.expected) << c.line;
    }
}

TEST_F(ReadArgsTest, MultipleValuesAndTheRequiredItemBehind) {
    intptr_t array[3] = {};
    // FROM/M could take a, b and c, but TO/A behind it is required and would stay empty, so the
    // last value, c, goes there.
    ASSERT_EQ(Parse("FROM/M/A,TO/A", "a b c\n", array), 0);
    auto from = reinterpret_cast<char**>(array[0]);
    EXPECT_STREQ(from[0], "a");
    EXPECT_STREQ(from[1], "b");
    EXPECT_EQ(from[2], nullptr);
    EXPECT_STREQ(Str(array[1]), "c");

    intptr_t numbers[1] = {};
    ASSERT_EQ(Parse("N/M/N", "1 -2 3\n", numbers), 0);
    auto values = reinterpret_cast<LONG**>(numbers[0]);
    EXPECT_EQ(*values[0], 1);
    EXPECT_EQ(*values[1], -2);
    EXPECT_EQ(*values[2], 3);
    EXPECT_EQ(values[3], nullptr);
}

TEST_F(ReadArgsTest, QuotesAndEscapes) {
    intptr_t array[2] = {};
    // Inside quotes *" gives a quote, *N a newline and ** one star. CX_POPKEY is no keyword of
    // this template, so its equals sign stays part of the value; in the next template it is one,
    // and the sign ends the name.
    ASSERT_EQ(Parse("A,B", "\"x*\"y*Nz**\" CX_POPKEY=\n", array), 0);
    EXPECT_STREQ(Str(array[0]), "x\"y\nz*");
    EXPECT_STREQ(Str(array[1]), "CX_POPKEY=");
    ASSERT_EQ(Parse("CX_POPKEY/K,X", "CX_POPKEY=\"ctrl =\"\n", array), 0);
    EXPECT_STREQ(Str(array[0]), "ctrl =");
}

// The lines the program reads: file comments and index lines.
TEST_F(ReadArgsTest, CommentAndIndexTemplates) {
    const char* comment = "RAWPRINTERDATA/S,UNIT/K/N,PRINTCOUNT/K/N,LOCKED/S";
    intptr_t array[4] = {};
    ASSERT_EQ(Parse(comment, "RAWPRINTERDATA UNIT 1 PRINTCOUNT 2 LOCKED\n", array), 0);
    EXPECT_EQ(array[0], DOSTRUE);
    EXPECT_EQ(Num(array[1]), 1);
    EXPECT_EQ(Num(array[2]), 2);
    EXPECT_EQ(array[3], DOSTRUE);
    intptr_t other[4] = {};
    ASSERT_EQ(Parse(comment, "locked printcount=3 rawprinterdata\n", other), 0);
    EXPECT_EQ(other[1], 0);
    EXPECT_EQ(Num(other[2]), 3);
    EXPECT_NE(Parse(comment, "a picture of my cat\n", other), 0);

    const char* index = "NAME,SIZE/N/K,PRINTCOUNT/N/K,UNIT/N/K,LOCKED/S,DAYS/N/K,MIN/N/K,TICK/N/K";
    intptr_t job[8] = {};
    ASSERT_EQ(Parse(index, "\"sw000report\" SIZE 512 PRINTCOUNT 2 UNIT 0 LOCKED DAYS 100 MIN 725 TICK 150\n", job), 0);
    EXPECT_STREQ(Str(job[0]), "sw000report");
    EXPECT_EQ(Num(job[1]), 512);
    EXPECT_EQ(Num(job[7]), 150);
    // The second quote ends the name at sw000a. The b behind it is a further bare word, and NAME,
    // the one item that could take it, is already filled.
    EXPECT_EQ(Parse(index, "\"sw000a\"b\" SIZE 1\n", job), ERROR_TOO_MANY_ARGS);
}

// With RDAF_NOALLOC the values go into the caller's buffer, which must hold them.
TEST_F(ReadArgsTest, ValuesInTheCallersBuffer) {
    char buffer[64];
    char line[] = "job 12 a b\n";
    RDArgs args{};
    args.RDA_Source = {line, static_cast<LONG>(strlen(line)), 0};
    args.RDA_Buffer = buffer;
    args.RDA_BufSiz = sizeof buffer;
    args.RDA_Flags = RDAF_NOALLOC | RDAF_NOPROMPT;
    intptr_t array[3] = {};
    ASSERT_NE(dos_->ReadArgs("NAME,N/N,REST/M", array, &args), nullptr);
    for (intptr_t slot : array) {
        EXPECT_GE(reinterpret_cast<char*>(slot), buffer);
        EXPECT_LT(reinterpret_cast<char*>(slot), buffer + sizeof buffer);
    }
    EXPECT_STREQ(Str(array[0]), "job");
    EXPECT_EQ(Num(array[1]), 12);
    EXPECT_STREQ(reinterpret_cast<char**>(array[2])[1], "b");
    dos_->FreeArgs(&args);

    args.RDA_Source.CS_CurChr = 0;
    // Eight bytes cannot hold the strings, the number and the pointer list together, so the call
    // fails and the first slot keeps its 1.
    args.RDA_BufSiz = 8;
    intptr_t untouched[3] = {1, 2, 3};
    EXPECT_EQ(dos_->ReadArgs("NAME,N/N,REST/M", untouched, &args), nullptr);
    EXPECT_EQ(dos_->IoErr(), ERROR_LINE_TOO_LONG);
    EXPECT_EQ(untouched[0], 1);
}

TEST_F(ReadArgsTest, SourcePositionMovesPastTheLine) {
    intptr_t array[1] = {};
    ASSERT_EQ(Parse("A", "one\ntwo\n", array), 0);
    EXPECT_STREQ(Str(array[0]), "one");
    // The word one and its newline are four characters, so the next parse would begin at the t of
    // two.
    EXPECT_EQ(args_->RDA_Source.CS_CurChr, 4);
}

TEST_F(ReadArgsTest, CommandLineAndPrompting) {
    auto* process = reinterpret_cast<Process*>(IExec->FindTask(nullptr));
    char line[] = "PUBSCREEN=Workbench APPMENU\n";
    process->pr_Arguments = line;
    intptr_t array[2] = {};
    RDArgs* result = dos_->ReadArgs("PUBSCREEN/K,APPMENU/S", array, nullptr);
    ASSERT_NE(result, nullptr);
    EXPECT_STREQ(Str(array[0]), "Workbench");
    EXPECT_EQ(array[1], DOSTRUE);
    dos_->FreeArgs(result);

    // "?" shows the template, then the extended help on a second "?", and
    // reads the line typed.
    WriteHostFile("typed", "?\nFILE=x\n");
    BPTR in = dos_->Open("typed", MODE_OLDFILE);
    BPTR out = dos_->Open("shown", MODE_NEWFILE);
    BPTR oldIn = dos_->SelectInput(in);
    BPTR oldOut = dos_->SelectOutput(out);
    char question[] = "?\n";
    process->pr_Arguments = question;
    RDArgs* args = static_cast<RDArgs*>(dos_->AllocDosObject(DOS_RDARGS, nullptr));
    args->RDA_ExtHelp = const_cast<STRPTR>("FILE: the file to print");
    intptr_t file[1] = {};
    EXPECT_NE(dos_->ReadArgs("FILE/K", file, args), nullptr);
    EXPECT_STREQ(Str(file[0]), "x");
    dos_->FreeDosObject(DOS_RDARGS, args);  // frees the values too
    // The old streams go back before the files are closed, so the process is not left with closed
    // handles. Closing out also hands on its buffered text before the file is read below.
    dos_->SelectInput(oldIn);
    dos_->SelectOutput(oldOut);
    dos_->Close(in);
    dos_->Close(out);
    // The question mark in the arguments prints the first template, the one typed prints the help
    // and the template again, and FILE=x then ends the prompting.
    EXPECT_EQ(ReadHostFile("shown"), "FILE/K: FILE: the file to print\nFILE/K: ");

    // With RDAF_NOPROMPT the "?" is an argument like any other.
    args = static_cast<RDArgs*>(dos_->AllocDosObject(DOS_RDARGS, nullptr));
    args->RDA_Flags = RDAF_NOPROMPT;
    intptr_t name[1] = {};
    EXPECT_NE(dos_->ReadArgs("NAME", name, args), nullptr);
    EXPECT_STREQ(Str(name[0]), "?");
    dos_->FreeArgs(args);
    dos_->FreeDosObject(DOS_RDARGS, args);
    process->pr_Arguments = nullptr;
}

TEST_F(ReadArgsTest, FindArgReadItemStrToLong) {
    EXPECT_EQ(dos_->FindArg("NAME,SIZE=S/N/K,LOCKED/S", "size"), 1);
    EXPECT_EQ(dos_->FindArg("NAME,SIZE=S/N/K,LOCKED/S", "s"), 1);
    EXPECT_EQ(dos_->FindArg("NAME,SIZE=S/N/K,LOCKED/S", "LOCKED"), 2);
    EXPECT_EQ(dos_->FindArg("NAME,SIZE=S/N/K,LOCKED/S", "WINDOW"), -1);

    char text[] = "key=\"a b\" rest";
    CSource source{text, static_cast<LONG>(strlen(text)), 0};
    char item[16];
    EXPECT_EQ(dos_->ReadItem(item, sizeof item, &source), ITEM_UNQUOTED);
    EXPECT_STREQ(item, "key");
    EXPECT_EQ(dos_->ReadItem(item, sizeof item, &source), ITEM_EQUAL);
    EXPECT_EQ(dos_->ReadItem(item, sizeof item, &source), ITEM_QUOTED);
    EXPECT_STREQ(item, "a b");
    // Only rest is left in the source, and three bytes cannot hold its four letters and the end
    // mark.
    EXPECT_EQ(dos_->ReadItem(item, 3, &source), ITEM_ERROR);

    struct Case {
        const char* text;
        // Characters consumed, counting leading blanks and the sign: two blanks, the minus and the
        // 7 make 4, and the x stops the number. Without a digit it is -1.
        LONG used;
        LONG value;
    } cases[] = {{"42", 2, 42}, {"  -7x", 4, -7}, {"+3", 2, 3}, {"x", -1, 0}};
    for (const Case& c : cases) {
        LONG value = 0;
        EXPECT_EQ(dos_->StrToLong(c.text, &value), c.used) << c.text;
        if (c.used > 0) {
            EXPECT_EQ(value, c.value) << c.text;
        }
    }
}

}  // namespace
