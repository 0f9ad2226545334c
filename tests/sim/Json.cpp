/*
 * Turns JSON text into a tree of Json values and gives checked access to it. Parsing is recursive
 * descent: ParseValue picks a branch by the next character and calls itself for nested values,
 * while one shared offset moves forward through the text. Syntax errors caught by the parser and
 * wrong use of a value both end in std::runtime_error, so a test that reads a missing key or the
 * wrong kind stops there and does not go on with a default.
 */
#include "sim/Json.h"

#include <cstdlib>
#include <sstream>

class JsonParser {
 public:
  explicit JsonParser(const std::string& Text) : S(Text) {}

  Json ParseDocument() {
    Json v = ParseValue();
    SkipBlanks();
    if (P != S.size()) Fail("text after the value");
    return v;
  }

 private:
  // A reference, not a copy: the text has to outlive the parser, as it does in Json::Parse, where
  // the parser is a temporary.
  const std::string& S;
  size_t P = 0;

  [[noreturn]] void Fail(const std::string& Why) const {
    throw std::runtime_error("JSON: " + Why + " at offset " + std::to_string(P));
  }
  void SkipBlanks() {
    while (P < S.size() && (S[P] == ' ' || S[P] == '\t' || S[P] == '\r' || S[P] == '\n')) ++P;
  }
  // Moves past Word only on a full match. It does not check what follows, so "trueish" is accepted
  // as true here and the leftover letters are rejected by the caller.
  bool Accept(const char* Word) {
    size_t n = std::char_traits<char>::length(Word);
    if (S.compare(P, n, Word) != 0) return false;
    P += n;
    return true;
  }
  void Expect(char C) {
    SkipBlanks();
    if (P >= S.size() || S[P] != C) Fail(std::string("expected '") + C + "'");
    ++P;
  }
  std::string ParseString() {
    Expect('"');
    std::string out;
    while (true) {
      if (P >= S.size()) Fail("unterminated string");
      char c = S[P++];
      if (c == '"') return out;
      if (c != '\\') {
        out += c;
        continue;
      }
      if (P >= S.size()) Fail("unterminated escape");
      char e = S[P++];
      switch (e) {
        case 'n': out += '\n'; break;
        case 't': out += '\t'; break;
        case 'r': out += '\r'; break;
        case 'b': out += '\b'; break;
        case 'f': out += '\f'; break;
        case 'u': {
          // P already stands after the u, so exactly four digits must remain.
          if (P + 4 > S.size()) Fail("short \\u escape");
          unsigned code = std::stoul(S.substr(P, 4), nullptr, 16);
          P += 4;
          // Writes the code as UTF-8 in one, two or three bytes. For example 00E9 becomes C3 A9,
          // and 20AC becomes E2 82 AC.
          if (code < 0x80) {
            out += static_cast<char>(code);
          } else if (code < 0x800) {
            out += static_cast<char>(0xC0 | (code >> 6));
            out += static_cast<char>(0x80 | (code & 0x3F));
          } else {
            out += static_cast<char>(0xE0 | (code >> 12));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
          }
          break;
        }
        // Any other escaped character stands for itself, which covers the quote, the backslash and
        // the slash.
        default: out += e;
      }
    }
  }
  Json ParseValue() {
    SkipBlanks();
    if (P >= S.size()) Fail("value expected");
    Json v;
    char c = S[P];
    if (c == '{') {
      ++P;
      v.FKind = Json::Kind::Object;
      SkipBlanks();
      // The empty object is handled before the loop, because the loop insists on a key first. For
      // the same reason a comma right before the closing brace fails.
      if (P < S.size() && S[P] == '}') {
        ++P;
        return v;
      }
      while (true) {
        std::string key = ParseString();
        Expect(':');
        // A repeated key keeps its last value.
        v.FObject[key] = ParseValue();
        SkipBlanks();
        if (P < S.size() && S[P] == ',') {
          ++P;
          SkipBlanks();
          continue;
        }
        Expect('}');
        return v;
      }
    }
    if (c == '[') {
      ++P;
      v.FKind = Json::Kind::Array;
      SkipBlanks();
      if (P < S.size() && S[P] == ']') {
        ++P;
        return v;
      }
      while (true) {
        v.FArray.push_back(ParseValue());
        SkipBlanks();
        if (P < S.size() && S[P] == ',') {
          ++P;
          continue;
        }
        Expect(']');
        return v;
      }
    }
    if (c == '"') {
      v.FKind = Json::Kind::String;
      v.FString = ParseString();
      return v;
    }
    if (Accept("true")) {
      v.FKind = Json::Kind::Bool;
      v.FBool = true;
      return v;
    }
    if (Accept("false")) {
      // FBool is left at its default, false.
      v.FKind = Json::Kind::Bool;
      return v;
    }
    // A new Json is already Null, so nothing needs setting.
    if (Accept("null")) return v;
    const char* begin = S.c_str() + P;
    char* end = nullptr;
    // strtod reports where the number ended: for "-12.5," it stops at the comma and P moves on by
    // 5. No progress means that no value starts here.
    double d = std::strtod(begin, &end);
    if (end == begin) Fail("unexpected character");
    P += static_cast<size_t>(end - begin);
    v.FKind = Json::Kind::Number;
    v.FNumber = d;
    return v;
  }
};

Json Json::Parse(const std::string& Text) { return JsonParser(Text).ParseDocument(); }

const Json& Json::operator[](const std::string& Key) const {
  // Searching before the kind check is harmless, since FObject is empty for other kinds. Unlike
  // the map's own operator, this never inserts a key.
  auto it = FObject.find(Key);
  if (FKind != Kind::Object || it == FObject.end()) throw std::runtime_error("JSON: no key \"" + Key + "\"");
  return it->second;
}

const Json& Json::operator[](size_t Index) const {
  if (FKind != Kind::Array || Index >= FArray.size())
    throw std::runtime_error("JSON: no element " + std::to_string(Index));
  return FArray[Index];
}

size_t Json::Size() const {
  if (FKind == Kind::Array) return FArray.size();
  if (FKind == Kind::Object) return FObject.size();
  throw std::runtime_error("JSON: not a container");
}

double Json::Number() const {
  if (FKind != Kind::Number) throw std::runtime_error("JSON: not a number");
  return FNumber;
}

// Drops the fraction towards zero, so 2.9 gives 2 and -2.9 gives -2.
int64_t Json::Int() const { return static_cast<int64_t>(Number()); }

bool Json::Bool() const {
  if (FKind != Kind::Bool) throw std::runtime_error("JSON: not a boolean");
  return FBool;
}

const std::string& Json::Str() const {
  if (FKind != Kind::String) throw std::runtime_error("JSON: not a string");
  return FString;
}

std::pair<int64_t, int64_t> Json::Point() const {
  // Size rejects plain values, and an object with two keys passes here but throws at the index
  // access below.
  if (Size() != 2) throw std::runtime_error("JSON: a point has two numbers");
  return {(*this)[0].Int(), (*this)[1].Int()};
}

// Empty lines are skipped, so the result can have fewer elements than the text has lines. One bad
// line throws away the whole result, and the offset in its message counts from the start of that
// line.
std::vector<Json> ParseJsonLines(const std::string& Text) {
  std::vector<Json> out;
  std::istringstream in(Text);
  for (std::string line; std::getline(in, line);)
    if (!line.empty()) out.push_back(Json::Parse(line));
  return out;
}
