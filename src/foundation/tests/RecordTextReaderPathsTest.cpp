// The record text reader's one-pass fast path, the reader on the fast token
// path and the reader on the exact one, over the fuzz corpora, their cuts
// and one-byte changes: the same records (compared by their written text),
// the same none, the same errors with the same lines and positions. And the
// key table of every class finds what the member map finds.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/json/JsonTokenReader.h"
#include "foundation/actions/RunActionParamDTO.h"
#include "foundation/actions/RunActionResponseDTO.h"
#include "foundation/login/LoginRequest.h"
#include "foundation/records/SerializableDataException.h"
#include "foundation/records/SerializableDataLibrary.h"

using namespace Kestrix::BaseGame;

namespace {

// One way to read a text: the class it is declared as and the options, null for strict reading.
// The options are not owned and must outlive the Reading.
struct Reading {
  std::type_index declared;
  const JsonSerializeOptions* options;
};

// Gives the outcome of one read as a string. The library's own exception and any other get
// different prefixes, so two paths that fail with the same message but different kinds of
// exception do not count as equal.
std::string Outcome(const SerializableDataLibrary& lib, const std::string& text, const Reading& how) {
  std::shared_ptr<SerializableDataBase> record;
  try {
    lib.SerializeFromJsonString(text, how.declared, record, how.options);
  } catch (const SerializableDataException& e) {
    return std::string("error ") + e.what();
  } catch (const std::exception& e) {
    return std::string("other error ") + e.what();
  }
  if (!record) return "none";
  Nullable<std::string> written;
  lib.SerializeToJsonStringAuto(record.get(), written);
  return "record " + written.value_or("");
}

class RecordTextReaderPathsTest : public testing::Test {
 protected:
  // The one-pass fast path, the token reader on its fast tokens and the
  // token reader on the exact ones.
  void ExpectSamePaths(const std::string& text, const std::string& what) {
    // Each text is read in all the ways listed in readings, since the class and the options decide
    // which keys and values are accepted.
    for (const Reading& how : readings) {
      std::string fast = Outcome(*lib, text, how);
      std::string tokens;
      {
        SerializableDataLibrary::TokenReaderScope scope;
        tokens = Outcome(*lib, text, how);
      }
      std::string exact;
      {
        // Holds for the one read in this block; it must end before the next pass, whose first read
        // has to be free to use the fast path.
        engine::json::JsonTokenReader::ExactPathScope scope;
        exact = Outcome(*lib, text, how);
      }
      // The exact path is the yardstick for both others, so the assertion that fails tells which
      // path strays. ASSERT leaves only this helper, and the calling test goes on with its next
      // text.
      ASSERT_EQ(fast, exact) << what << " as " << how.declared.name() << (how.options ? " leniently" : "");
      ASSERT_EQ(tokens, exact) << what << " as " << how.declared.name() << (how.options ? " leniently" : "");
    }
  }

  // Gives each corpus file as its directory and name with its bytes. A directory that does not
  // exist makes the iterator throw, so the test fails instead of quietly covering less.
  static std::vector<std::pair<std::string, std::string>> RecordCorpus() {
    std::vector<std::pair<std::string, std::string>> files;
    const auto root = std::filesystem::path(LNF_SOURCE_DIR) / "fuzz" / "corpus";
    for (const char* dir : {"batch_request", "record_reply", "login_request", "record_tree", "config_cache",
                            "config_index", "json_text", "redirect"}) {
      for (const auto& entry : std::filesystem::directory_iterator(root / dir)) {
        // Binary, so no line ending is translated and the reader sees the bytes as stored.
        std::ifstream in(entry.path(), std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        files.emplace_back(std::string(dir) + "/" + entry.path().filename().string(), text.str());
      }
    }
    // A directory is listed in no particular order; sorting makes runs and their failures come in
    // the same order.
    std::sort(files.begin(), files.end());
    return files;
  }

  std::shared_ptr<SerializableDataLibrary> lib = SerializableDataLibrary::CreateInsance();
  JsonSerializeOptions lenient = [] {
    JsonSerializeOptions o;
    o.ignoreMissedClass = true;
    o.ignoreUndefinedEnumType = true;
    return o;
  }();
  // Two of these point at the lenient member of the same fixture, as does the LoginRequest one,
  // which holds because a fixture is never copied and lives for its whole test.
  std::vector<Reading> readings = {
      {typeid(RunActionParamDTO), nullptr},         {typeid(RunActionParamDTO), &lenient},
      {typeid(RunActionResponseDTO), nullptr},      {typeid(RunActionResponseDTO), &lenient},
      {typeid(LoginRequest), &lenient},             {SerializableDataLibrary::BaseDataType, nullptr},
  };
};

TEST_F(RecordTextReaderPathsTest, CorpusReadsTheSame) {
  auto files = RecordCorpus();
  // Without this, an almost empty corpus would pass with nothing compared.
  ASSERT_GT(files.size(), 10u);
  size_t records = 0;
  for (const auto& [name, text] : files) {
    ExpectSamePaths(text, name);
    // Searching backwards from position 0 can match only at the start, so this counts outcomes
    // that begin with "record" and leaves out "none" and errors.
    if (Outcome(*lib, text, {typeid(RunActionResponseDTO), &lenient}).rfind("record", 0) == 0) ++records;
  }
  // The corpus holds real replies, not only texts that fail.
  EXPECT_GE(records, 2u);
}

TEST_F(RecordTextReaderPathsTest, CutsAndOneByteChangesReadTheSame) {
  const char replacements[] = {'\0', '\n', ' ', '"', '\\', ',', ':', '[', ']', '{', '}', '-', '.', '0', '9',
                               'e', 'n', 'x', '\x80', '\xFF'};
  for (const auto& [name, text] : RecordCorpus()) {
    // Keeps the work to at most 60 places a file: 6000 bytes give a step of 101 and 60 places, and
    // a file under 60 bytes is tried at every byte. The + 1 keeps the step from being 0, which
    // would loop forever. Each place costs one cut and 20 changes, each read six ways on three
    // paths, 378 reads in all.
    size_t step = text.size() / 60 + 1;
    for (size_t at = 0; at < text.size(); at += step) {
      ExpectSamePaths(text.substr(0, at), name + " cut at " + std::to_string(at));
      for (char c : replacements) {
        std::string damaged = text;
        damaged[at] = c;
        // char may be signed; the mask makes \xFF print as 255 and not as -1.
        ExpectSamePaths(damaged, name + " byte " + std::to_string(at) + " = " + std::to_string(int(c) & 0xFF));
      }
    }
  }
}

TEST_F(RecordTextReaderPathsTest, KeyTableFindsWhatTheMemberMapFinds) {
  size_t classes = 0;
  for (const std::string& name : lib->RegisteredClassNames()) {
    const GameDataClassHierarchy* entry = lib->GetDataClassHierarchy(name);
    ASSERT_NE(entry, nullptr) << name;
    ++classes;
    for (const auto& [key, field] : entry->ClassFields) {
      RecordKeyTable::Hit hit = entry->KeyTable.Find(key);
      // These keys have kinds of their own in the table, so even a class that has a field under
      // such a name must not get it as a plain member.
      if (key == "s_t" || key == "s_v" || key == "_id") {
        EXPECT_NE(hit.kind, RecordKeyTable::KeyKind::Member) << name << "." << key;
        continue;
      }
      ASSERT_EQ(hit.kind, RecordKeyTable::KeyKind::Member) << name << "." << key;
      // Compares addresses: the table must lead to the very field entry that the map holds, not to
      // an equal one.
      EXPECT_EQ(&entry->FieldAt(hit.member), entry->ClassFields.Find(key)) << name << "." << key;
      // Near misses: one byte more, one less, the last byte changed.
      for (std::string other : {key + "x", key.substr(0, key.size() - 1), key.substr(0, key.size() - 1) + "\x01"}) {
        RecordKeyTable::Hit miss = entry->KeyTable.Find(other);
        const GameDataClassField* byMap = entry->ClassFields.Find(other);
        // A near miss may be a real key of the class, as when two names differ by a last letter;
        // then the table has to find that member instead.
        if (byMap) {
          EXPECT_EQ(&entry->FieldAt(miss.member), byMap) << name << "." << other;
        } else if (other != "s_t" && other != "s_v" && other != "_id") {
          EXPECT_EQ(miss.kind, RecordKeyTable::KeyKind::Unknown) << name << "." << other;
        }
      }
    }
    EXPECT_EQ(entry->KeyTable.Find("s_t").kind, RecordKeyTable::KeyKind::ClassType) << name;
    EXPECT_EQ(entry->KeyTable.Find("s_v").kind, RecordKeyTable::KeyKind::Version) << name;
    EXPECT_EQ(entry->KeyTable.Find("_id").kind, RecordKeyTable::KeyKind::Id) << name;
    EXPECT_EQ(entry->KeyTable.Find("").kind, RecordKeyTable::KeyKind::Unknown) << name;
  }
  // Guards against a registry that is empty or nearly so, with which the loop would prove little.
  EXPECT_GT(classes, 50u);
}

// Keys of every length up to past two words, each told apart from every
// key one byte different and from its neighbours in length.
TEST(RecordKeyTableTest, EveryByteOfAKeyCounts) {
  std::vector<std::string> keys;
  for (size_t n = 1; n <= 24; ++n) {
    std::string key;
    // Keys of different lengths start with different letters, b for 1 up to y for 24, so no key is
    // the beginning of another. For n = 3 the offsets are 3, 10 and 17, giving "dkr".
    for (size_t i = 0; i < n; ++i) key.push_back(static_cast<char>('a' + (i * 7 + n) % 26));
    keys.push_back(key);
  }
  // The views point into the strings of keys, so keys must not change or grow from here on.
  std::vector<std::string_view> views(keys.begin(), keys.end());
  RecordKeyTable table(views);
  for (size_t k = 0; k < keys.size(); ++k) {
    RecordKeyTable::Hit hit = table.Find(keys[k]);
    ASSERT_EQ(hit.kind, RecordKeyTable::KeyKind::Member) << keys[k];
    // The member number is the key's position in the list the table was built from.
    EXPECT_EQ(hit.member, k) << keys[k];
    for (size_t at = 0; at < keys[k].size(); ++at) {
      std::string other = keys[k];
      // The keys hold lower-case letters only, so a capital Z always changes the key and never
      // makes another one of the list.
      other[at] = 'Z';
      EXPECT_EQ(table.Find(other).kind, RecordKeyTable::KeyKind::Unknown) << other;
    }
    EXPECT_NE(table.Find(keys[k] + "a").kind, RecordKeyTable::KeyKind::Member) << keys[k];
  }
  EXPECT_EQ(table.Find("s_t").kind, RecordKeyTable::KeyKind::ClassType);
  EXPECT_EQ(table.Find("").kind, RecordKeyTable::KeyKind::Unknown);
}

}  // namespace
