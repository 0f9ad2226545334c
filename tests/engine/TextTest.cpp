/*
 * Pins down how text from resources and the command line is read: numbers, flags, names, key=value
 * lines, line ends and encodings. The tests are mostly tables of input and expected result, with
 * refused input beside accepted input. Resource text ends up in code page 1251 whatever encoding
 * it came in, and what that page cannot hold becomes a question mark. The number readers differ on
 * purpose: TryStrToInt takes blanks, signs and hex prefixes, while ParseDecimal takes digits only.
 */
#include <gtest/gtest.h>

#include "engine/Text.h"

namespace {

// Leading blanks are skipped but trailing ones are refused, and a sign may stand before a hex
// prefix. Hex digits are taken as a 32-bit pattern, so $FFFFFFFF is -1 while $100000000 needs a
// 33rd bit and fails. Decimal numbers must fit the signed range, so 2147483648 is refused.
TEST(TextToIntTest, Conventions) {
  struct Case {
    const char* text;
    bool ok;
    int32_t value;
  } cases[] = {
      {"42", true, 42},        {"  42", true, 42},      {"\t7", true, 7},          {"+5", true, 5},
      {"-17", true, -17},      {"$1F", true, 31},       {"x10", true, 16},         {"X10", true, 16},
      {"0x0A", true, 10},      {"-$10", true, -16},     {"-0x10", true, -16},      {"$FFFFFFFF", true, -1},
      {"2147483647", true, 2147483647}, {"-2147483648", true, INT32_MIN},          {"2147483648", false, 0},
      {"42 ", false, 0},       {"7x", false, 0},        {"", false, 0},            {"   ", false, 0},
      {"-", false, 0},         {"$", false, 0},         {"0x", false, 0},          {"1.5", false, 0},
      {"$1G", false, 0},       {"$100000000", false, 0}, {"true", false, 0},       {"4 2", false, 0},
  };
  for (const Case& c : cases) {
    int32_t v = 12345;
    EXPECT_EQ(TryStrToInt(c.text, v), c.ok) << "'" << c.text << "'";
    // The value is compared only on success; what TryStrToInt leaves in v after a failure is not
    // fixed by this test.
    if (c.ok) {
      EXPECT_EQ(v, c.value) << "'" << c.text << "'";
    }
    // StrToIntDef must accept exactly the same texts. No row expects -99, so that result can only
    // be the default.
    EXPECT_EQ(StrToIntDef(c.text, -99), c.ok ? c.value : -99) << "'" << c.text << "'";
  }
}

// The command line's numbers: digits only, so that every program reads the same text alike.
TEST(ParseDecimalTest, DigitsOnlyWithinTheRange) {
  const struct {
    const char* Text;
    bool Ok;
    int64_t Value;
  } cases[] = {
      {"3", true, 3},       {"0", false, 0},         {"2147483647", true, INT32_MAX}, {"2147483648", false, 0},
      {"007", true, 7},     {"0x3", false, 0},       {"x3", false, 0},               {" 3", false, 0},
      {"3 ", false, 0},     {"+3", false, 0},        {"-3", false, 0},               {"$7FFFFFFF", false, 0},
      {"", false, 0},       {"3.0", false, 0},       {"99999999999999999999", false, 0},
  };
  for (const auto& c : cases) {
    // -5 lies outside the allowed range of 1 to INT32_MAX, so finding it afterwards proves that a
    // refusal left the output alone. "0" fails by the range and not by its form, and "007" shows
    // that leading zeros are allowed.
    int64_t v = -5;
    EXPECT_EQ(ParseDecimal(c.Text, 1, INT32_MAX, v), c.Ok) << "'" << c.Text << "'";
    EXPECT_EQ(v, c.Ok ? c.Value : -5) << "'" << c.Text << "'";
  }
  // Nineteen digits past the largest 64-bit number are refused, not wrapped.
  int64_t v = -5;
  // The upper bound is inclusive, so the largest value itself passes. The three refused texts
  // would all still fit in an unsigned 64-bit number.
  EXPECT_TRUE(ParseDecimal("9223372036854775807", 0, INT64_MAX, v));
  EXPECT_EQ(v, INT64_MAX);
  for (const char* text : {"9223372036854775808", "9444444444444131070", "9999999999999999999"})
    EXPECT_FALSE(ParseDecimal(text, 0, INT64_MAX, v)) << text;
  EXPECT_EQ(v, INT64_MAX);
}

TEST(EscapeForMessageTest, ControlCharactersAreEscapedAndLongTokensCut) {
  // Bytes from 0x80 up pass unchanged, which keeps UTF-8 letters readable. Newline, return and tab
  // get their short forms, other control characters two upper-case hex digits.
  EXPECT_EQ(EscapeForMessage("a\nb\rc\td\x01\x7F/\xD0\x96"), "a\\nb\\rc\\td\\x01\\x7F/\xD0\x96");
  // The limit is 60 bytes of the token: 100 are cut and marked with dots, exactly 60 stay whole
  // with no dots.
  EXPECT_EQ(QuoteToken(std::string(100, 'x')), "\"" + std::string(60, 'x') + "...\"");
  EXPECT_EQ(QuoteToken(std::string(60, 'x')), "\"" + std::string(60, 'x') + "\"");
  // A cut never splits a UTF-8 character: the two-byte letter at bytes 60 and 61 goes whole.
  EXPECT_EQ(QuoteToken(std::string(59, 'x') + "\xD0\x96yy"), "\"" + std::string(59, 'x') + "...\"");
  // The length is given because the text starts with a zero byte, at which a plain literal would
  // end.
  EXPECT_EQ(QuoteToken(std::string("\0\x1B[2J", 5)), "\"\\x00\\x1B[2J\"");
}

TEST(TextToBoolTest, NumbersThenWordsThenDefault) {
  struct Case {
    const char* text;
    // Rows whose text decides by itself carry the opposite default, so returning the default by
    // mistake fails. "yes" is no known word and appears with both defaults, giving each back. "
    // true" falls to the default too, since blanks before a word are not skipped.
    bool def, expected;
  } cases[] = {{"1", false, true},     {"0", true, false},     {"5", false, true},     {"-1", false, true},
               {"True", false, true},  {"tRUE", false, true},  {"FALSE", true, false}, {"yes", true, true},
               {"yes", false, false},  {"", true, true},       {" true", false, false}, {"$0", true, false}};
  for (const Case& c : cases) EXPECT_EQ(StrToBoolDef(c.text, c.def), c.expected) << c.text;
}

TEST(NamesTest, AsciiCaseInsensitive) {
  EXPECT_TRUE(SameText("Walking.seq", "WALKING.SEQ"));
  EXPECT_FALSE(SameText("Walking.seq", "Walking.seq "));
  EXPECT_FALSE(SameText("\xC0", "\xE0"));  // Cyrillic letters are not folded
  EXPECT_EQ(UpperAscii("Truck(Loop).wav"), "TRUCK(LOOP).WAV");
  // The text searched in comes first and the part looked for second; case is ignored in both.
  EXPECT_TRUE(ContainsText("Truck(Loop).wav", ".WAV"));
  EXPECT_FALSE(ContainsText("Truck.wa", ".wav"));
}

TEST(TrimTest, BlanksAndControlCharacters) {
  EXPECT_EQ(Trim(" \t a b \r\n"), "a b");
  EXPECT_EQ(TrimLeft("  a "), "a ");
  EXPECT_EQ(TrimRight("  a "), "  a");
  EXPECT_EQ(Trim("   "), "");
}

TEST(SplitLinesTest, EndingsAndFinalLine) {
  using L = std::vector<std::string>;
  EXPECT_EQ(SplitLines(""), L{});
  EXPECT_EQ(SplitLines("a"), L{"a"});
  // "\r\n" counts as one line end, and a lone "\r" or "\n" as one each. The extra parentheses keep
  // the macro from splitting the list at its commas.
  EXPECT_EQ(SplitLines("a\r\nb\rc\nd"), (L{"a", "b", "c", "d"}));
  EXPECT_EQ(SplitLines("a\n"), L{"a"});
  EXPECT_EQ(SplitLines("a\n\nb\r\n"), (L{"a", "", "b"}));
  // In this order the two characters are two separate line ends, hence two empty lines. An end
  // after the last line adds no further line.
  EXPECT_EQ(SplitLines("\n\r"), (L{"", ""}));
}

TEST(KeyValueTest, FirstWholeKeyWinsIgnoringCase) {
  // "Count =9" is passed over because the blank belongs to the key, so "count=3" is the first
  // match and "Count=4" is not reached. The value starts after the first "=", which gives "a=b"
  // for Name. An empty value counts as found, a line without "=" does not.
  std::vector<std::string> lines = {"; comment", "Count =9", "count=3", "Count=4", "Name=a=b", "Empty=", "noequals"};
  std::string v;
  EXPECT_TRUE(FindKeyValue(lines, "COUNT", v));
  EXPECT_EQ(v, "3");
  EXPECT_TRUE(FindKeyValue(lines, "name", v));
  EXPECT_EQ(v, "a=b");
  EXPECT_TRUE(FindKeyValue(lines, "Empty", v));
  EXPECT_EQ(v, "");
  EXPECT_FALSE(FindKeyValue(lines, "noequals", v));
  EXPECT_FALSE(FindKeyValue(lines, "Coun", v));
  EXPECT_EQ(KeyValueDef(lines, "Missing", "dflt"), "dflt");
  EXPECT_EQ(KeyValueDef(lines, "Count"), "3");
}

TEST(CodePageTest, Utf8AndCp1251RoundTrip) {
  const std::string utf8 = "-= ПАУЗА =- Ёжик ёлка № «кавычки» — – … €";
  const std::string cp = Utf8ToCp1251(utf8);
  const std::string expected =
      "-= \xCF\xC0\xD3\xC7\xC0 =- \xA8\xE6\xE8\xEA \xB8\xEB\xEA\xE0 \xB9 \xAB\xEA\xE0\xE2\xFB\xF7\xEA\xE8\xBB \x97 \x96 "
      "\x85 \x88";
  EXPECT_EQ(cp, expected);
  EXPECT_EQ(Cp1251ToUtf8(cp), utf8);
  for (int b = 0; b < 256; ++b) {
    // Byte 0x98 has no character assigned in code page 1251, so it has nothing to make the round
    // trip through.
    if (b == 0x98) continue;
    std::string one(1, static_cast<char>(b));
    EXPECT_EQ(Utf8ToCp1251(Cp1251ToUtf8(one)), one) << "byte " << b;
  }
}

TEST(CodePageTest, UnmappableAndBrokenUtf8BecomeQuestionMarks) {
  // The literal is split before "b" because b is a hex digit and would otherwise be read as part
  // of the escape \xAD.
  EXPECT_EQ(Utf8ToCp1251("a\xE4\xB8\xAD" "b"), "a?b");        // a CJK character
  EXPECT_EQ(Utf8ToCp1251("a\xD0"), "a?");                      // cut-short sequence
  // Only the lead byte is replaced; the byte that failed to continue it is read again as a
  // character of its own, so the "A" survives.
  EXPECT_EQ(Utf8ToCp1251("\xD0\x41"), "?A");                   // bad continuation byte
  EXPECT_EQ(Utf8ToCp1251("\xF0\x9F\x98\x80!"), "?!");          // outside the BMP
}

TEST(DecodeTextResourceTest, ByteOrderMarksSelectTheEncoding) {
  // Without a byte order mark the text is taken as code page 1251 and comes back unchanged. The
  // units in the loop below spell the same text in UTF-16.
  const std::string cp = "\xCF\xF0\xE8\xE2\xE5\xF2 A";  // "Привет A"
  EXPECT_EQ(DecodeTextResource(cp), cp);
  EXPECT_EQ(DecodeTextResource("\xEF\xBB\xBF" + Cp1251ToUtf8(cp)), cp);
  std::string le = "\xFF\xFE", be = "\xFE\xFF";
  for (uint16_t u : {0x041F, 0x0440, 0x0438, 0x0432, 0x0435, 0x0442, 0x0020, 0x0041}) {
    le += static_cast<char>(u & 0xFF);
    le += static_cast<char>(u >> 8);
    be += static_cast<char>(u >> 8);
    be += static_cast<char>(u & 0xFF);
  }
  EXPECT_EQ(DecodeTextResource(le), cp);
  EXPECT_EQ(DecodeTextResource(be), cp);
  // A surrogate pair is one character, and an odd trailing byte is dropped.
  EXPECT_EQ(DecodeTextResource(std::string("\xFF\xFE\x3D\xD8\x00\xDE\x41\x00\x42", 9)), "?A");
  EXPECT_EQ(DecodeTextResource(""), "");
}

// Line by line, a text reads exactly as decoded whole and then split, in every encoding:
// line ends of each kind, a last line without one, broken UTF-8 and surrogates at a line's
// end, an odd last byte of UTF-16.
TEST(DecodeTextResourceTest, LineByLineReadsAsTheWholeText) {
  const auto utf16 = [](const std::string& AAscii, bool ABigEndian) {
    // Each byte of plain ASCII text as one unit; other code points are spelt out below.
    std::string out = ABigEndian ? "\xFE\xFF" : "\xFF\xFE";
    // The braces build a string of exactly two characters, so the zero byte is kept as one of
    // them.
    for (char c : AAscii) out += ABigEndian ? std::string{'\0', c} : std::string{c, '\0'};
    return out;
  };
  const std::string plain[] = {"", "\r\n", "a", "Width=5\r\nHeight=7", "x\ry\n\nz\r\n\r", "\n\n\n"};
  std::vector<std::string> texts;
  for (const std::string& p : plain) {
    texts.push_back(p);
    texts.push_back("\xEF\xBB\xBF" + p);
    texts.push_back(utf16(p, false));
    texts.push_back(utf16(p, true));
  }
  texts.push_back("\xEF\xBB\xBF\xD0\x9F\xD1\x80\xE0\r\nab\xF0\x9F\x98\x80\n\xD0");  // Пр, cut and 4-byte ones
  texts.push_back("\xCF\xF0\r\xE8\n");                                                 // code page 1251
  // A lone high surrogate stands before a return and a full pair before a newline, then "A" and
  // half a unit. The next text is big-endian, with "\r\n" as two units and a lone surrogate at its
  // very end.
  texts.push_back(std::string("\xFF\xFE\x3D\xD8\x0D\x00\x3D\xD8\x00\xDE\x0A\x00\x41\x00\x42", 15));
  texts.push_back(std::string("\xFE\xFF\x04\x1F\x00\x0D\x00\x0A\xD8\x3D", 10));
  for (const std::string& t : texts) {
    // The texts differ mostly in bytes that do not print, so a failure names the one at hand in
    // escaped form.
    SCOPED_TRACE(EscapeForMessage(t));
    std::vector<std::string> lines;
    ForEachTextLine(t, [&lines](std::string_view L) {
      lines.emplace_back(L);
      return true;
    });
    EXPECT_EQ(lines, SplitLines(DecodeTextResource(t)));
  }
  // Answering false stops at that line.
  int seen = 0;
  // Counts the line first, then answers whether to go on. "a" and "b" are seen, the false for "b"
  // ends the walk, and "c" is not delivered.
  ForEachTextLine("a\nb\nc\n", [&seen](std::string_view L) { return ++seen, L != "b"; });
  EXPECT_EQ(seen, 2);
}

}  // namespace
