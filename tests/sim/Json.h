#pragma once
// A small JSON reader for the runner's output: enough to walk objects, arrays, strings,
// numbers and booleans by key and index.
#include <cstdint>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

class Json {
 public:
  enum class Kind { Null, Bool, Number, String, Array, Object };

  static Json Parse(const std::string& Text);

  Kind Type() const { return FKind; }
  bool Has(const std::string& Key) const { return FKind == Kind::Object && FObject.count(Key) > 0; }
  const Json& operator[](const std::string& Key) const;
  const Json& operator[](size_t Index) const;
  size_t Size() const;
  int64_t Int() const;
  double Number() const;
  bool Bool() const;
  const std::string& Str() const;
  // A point written as [x, y].
  std::pair<int64_t, int64_t> Point() const;

 private:
  Kind FKind = Kind::Null;
  bool FBool = false;
  double FNumber = 0;
  std::string FString;
  std::vector<Json> FArray;
  std::map<std::string, Json> FObject;

  friend class JsonParser;
};

// Every line of a JSON Lines text, parsed.
std::vector<Json> ParseJsonLines(const std::string& Text);
