// The exact text the record writer gives: the fuzz corpora's records and
// the login reply fixture read, then written in the plain, auto and indented
// forms, against the texts kept beside the tests; and string escapes at
// every place in a long text, against the escape rules written out by hand.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <typeindex>
#include <vector>

#include "RecordTestModel.h"
#include "foundation/actions/RunActionParamDTO.h"
#include "foundation/actions/RunActionResponseDTO.h"
#include "foundation/login/LoginRequest.h"

using namespace Kestrix::BaseGame;

namespace {

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

class RecordTextWrittenTest : public testing::Test {
 protected:
  // The text written, or a mark of what happened instead.
  static std::string Written(const SerializableDataLibrary& lib, const SerializableDataBase& record, bool named,
                             bool pretty) {
    JsonSerializeOptions options;
    options.prettyOutput = pretty;
    Nullable<std::string> text;
    bool ok = named ? lib.SerializeToJsonStringAuto(&record, text, &options)
                    : lib.SerializeToJsonString(&record, text, &options);
    if (!ok) return "<not written>";
    return text.value_or("<none>");
  }

  std::shared_ptr<SerializableDataLibrary> lib = SerializableDataLibrary::CreateInsance();
  SerializableDataLibrary model{rt::ModelDeclarations(), false};
};

TEST_F(RecordTextWrittenTest, RecordsReadFromTheCorporaWriteTheKeptTexts) {
  JsonSerializeOptions lenient;
  lenient.ignoreMissedClass = true;
  lenient.ignoreUndefinedEnumType = true;
  const std::filesystem::path corpus = std::filesystem::path(LNF_SOURCE_DIR) / "fuzz" / "corpus";
  const std::filesystem::path kept = std::filesystem::path(LNF_TEST_DATA_DIR) / "written";
  struct Input {
    std::filesystem::path file;
    std::type_index declared;
    const char* name;
  } inputs[] = {
      {corpus / "batch_request" / "progression_and_pet.json", typeid(RunActionParamDTO), "progression_and_pet"},
      {corpus / "batch_request" / "switch_episode.json", typeid(RunActionParamDTO), "switch_episode"},
      {corpus / "record_reply" / "batch_reply.json", typeid(RunActionResponseDTO), "batch_reply"},
      {corpus / "record_reply" / "login_reply.json", typeid(RunActionResponseDTO), "corpus_login_reply"},
      {corpus / "login_request" / "login_request.json", typeid(LoginRequest), "login_request"},
      {std::filesystem::path(LNF_TEST_DATA_DIR) / "login_reply.json", typeid(RunActionResponseDTO), "login_reply"},
  };
  struct Form {
    const char* suffix;
    bool named;
    bool pretty;
  } forms[] = {{"plain", false, false}, {"auto", true, false}, {"indented", false, true}};
  for (const Input& input : inputs) {
    std::shared_ptr<SerializableDataBase> record;
    lib->SerializeFromJsonString(ReadFile(input.file), input.declared, record, &lenient);
    ASSERT_NE(record, nullptr) << input.name;
    for (const Form& form : forms) {
      const std::string file = std::string(input.name) + "." + form.suffix + ".json";
      const std::string text = Written(*lib, *record, form.named, form.pretty);
      if (text != ReadFile(kept / file)) {
        // Kept beside the test's output for a diff.
        std::ofstream(std::filesystem::path(testing::TempDir()) / file, std::ios::binary) << text;
        ADD_FAILURE() << file << " differs from the kept text; written to " << testing::TempDir() << file;
      }
    }
  }
}

TEST_F(RecordTextWrittenTest, EscapesAtEveryPlaceOfALongText) {
  // Each special piece, its written form, placed after 0 to 40 plain bytes
  // and followed by plain bytes, so that it falls on every place of the
  // writer's blocks of bytes.
  struct Piece {
    const char* name;
    std::string raw;
    std::string written;
  } pieces[] = {
      {"quote", "\"", "\\\""},
      {"backslash", "\\", "\\\\"},
      {"newline", "\n", "\\n"},
      {"tab", "\t", "\\t"},
      {"backspace", "\b", "\\b"},
      {"form feed", "\f", "\\f"},
      {"carriage return", "\r", "\\r"},
      {"nul", std::string(1, '\0'), "\\u0000"},
      {"unit separator", "\x1f", "\\u001f"},
      {"delete", "\x7f", "\x7f"},
      {"slash", "/", "/"},
      {"e acute", "\xC3\xA9", "\xC3\xA9"},
      {"next line", "\xC2\x85", "\\u0085"},
      {"line separator", "\xE2\x80\xA8", "\\u2028"},
      {"paragraph separator", "\xE2\x80\xA9", "\\u2029"},
      {"other general punctuation", "\xE2\x80\xAA", "\xE2\x80\xAA"},
      {"emoji", "\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},
      {"lone continuation byte", "\x80", "\xEF\xBF\xBD"},
      {"byte FF", "\xFF", "\xEF\xBF\xBD"},
      {"overlong slash", "\xC0\xAF", "\xEF\xBF\xBD\xEF\xBF\xBD"},
      {"surrogate", "\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
      {"above U+10FFFF", "\xF4\x90\x80\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
  };
  for (const Piece& piece : pieces) {
    for (size_t before = 0; before <= 40; ++before) {
      for (size_t after : {size_t{0}, size_t{1}, size_t{17}}) {
        auto e = std::make_shared<rt::Everything>();
        e->s = std::string(before, 'a') + piece.raw + std::string(after, 'b');
        const std::string expected =
            "\"s\":\"" + std::string(before, 'a') + piece.written + std::string(after, 'b') + "\",";
        std::string text = Written(model, *e, false, false);
        EXPECT_NE(text.find(expected), std::string::npos)
            << piece.name << " after " << before << " bytes, before " << after << ": " << text;
      }
    }
  }
  // A piece cut off by the end of the text is not taken for a whole one.
  auto e = std::make_shared<rt::Everything>();
  e->s = std::string(20, 'a') + "\xE2\x80";
  EXPECT_NE(Written(model, *e, false, false).find("\"s\":\"" + std::string(20, 'a') + "\xEF\xBF\xBD\xEF\xBF\xBD\","),
            std::string::npos);
}

TEST_F(RecordTextWrittenTest, TextsLongerThanTheWritersBufferAreWrittenWhole) {
  // Lists and a string far longer than the writer keeps at once, so that
  // containers open in text already moved out and a string is written apart.
  auto e = std::make_shared<rt::Everything>();
  std::string line = std::string(99, 'x') + "\n";
  std::string longText, longWritten;
  for (int i = 0; i < 400; ++i) {
    longText += line;
    longWritten += std::string(99, 'x') + "\\n";
  }
  e->s = longText;
  e->as.emplace();
  std::string strings = "\"as\":[";
  for (int i = 0; i < 5000; ++i) {
    e->as->push_back(std::string("a\"b"));
    strings += std::string(i ? "," : "") + "\"a\\\"b\"";
  }
  strings += "],";
  e->asmall.emplace();
  std::string smalls = "\"asmall\":[";
  for (int i = 0; i < 3000; ++i) {
    auto small = std::make_shared<rt::Small>();
    small->n = i;
    e->asmall->push_back(small);
    smalls += std::string(i ? "," : "") + "{\"n\":" + std::to_string(i) + ",\"next\":null}";
  }
  smalls += "]}";
  const std::string text = Written(model, *e, false, false);
  ASSERT_GT(text.size(), 100000u);
  EXPECT_EQ(text.substr(0, 7), "{\"i\":0,");
  EXPECT_EQ(text.back(), '}');
  EXPECT_NE(text.find("\"s\":\"" + longWritten + "\","), std::string::npos);
  EXPECT_NE(text.find(strings), std::string::npos);
  // The last member written, so the record's end follows.
  EXPECT_NE(text.find(smalls), std::string::npos);
  // Long texts of UTF-8 sequences, which the writer takes in pieces: a
  // piece never ends inside a sequence.
  std::string unit = "a\xF0\x9F\x98\x80\xE2\x80\xA8\xC3\xA9", unitWritten = "a\xF0\x9F\x98\x80\\u2028\xC3\xA9";
  for (size_t shift = 0; shift < 10; ++shift) {
    auto u = std::make_shared<rt::Everything>();
    std::string raw(shift, 'z'), written(shift, 'z');
    for (int i = 0; i < 1500; ++i) {
      raw += unit;
      written += unitWritten;
    }
    u->s = raw;
    EXPECT_NE(Written(model, *u, false, false).find("\"s\":\"" + written + "\","), std::string::npos) << shift;
  }
  // And it reads back as the record written.
  auto back = model.SerializeFromJsonString<rt::Everything>(text);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->s, e->s);
  EXPECT_EQ(back->as->size(), 5000u);
  EXPECT_EQ(back->asmall->back()->n, 2999);
}

}  // namespace
