// Record JSON text: the writer streams straight into one text buffer, the
// reader pulls tokens and creates each record when its first member is read.
#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <unordered_set>

#include "engine/json/JsonScan.h"
#include "engine/json/JsonTextWriter.h"
#include "engine/json/JsonTokenReader.h"
#include "foundation/records/RecordFastTextReader.h"
#include "foundation/records/RecordTextWriter.h"
#include "foundation/records/SerializableDataLibrary.h"
#include "foundation/records/SerializableDataMemberTraits.h"

namespace Kestrix::BaseGame {

namespace {

using engine::json::JsonTokenKind;
using engine::json::JsonTokenKindName;
using Kind = SerializableDataElementKind;
using Method = SerializableDataFieldAttribute::SerializeMethod;

const char kTooDeep[] = "record nesting is deeper than 256 levels";

// Readable type name for error messages, falling back to the raw name when demangling fails. The
// demangled buffer comes from malloc, hence the free; freeing null does nothing.
std::string TypeName(std::type_index type) {
  int status = 0;
  char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
  std::string name = status == 0 && demangled ? demangled : type.name();
  std::free(demangled);
  return name;
}

// AsInt and AsString decide by themselves; Auto means integers for a flags enumeration and names
// for the rest. A field without EnumInfo counts as not flags.
bool UsesIntegerRule(const GameDataClassField& field) {
  Method method = field.DataFieldAttribute->EnumSerializeMethod();
  bool flags = field.EnumInfo && field.EnumInfo->IsFlags();
  return method == Method::AsInt || (method == Method::Auto && flags);
}

// Numbers, booleans and enumerations have no none; a list or map of them
// cannot hold one.
bool NoneAllowed(Kind kind) { return kind == Kind::String || kind == Kind::Object || kind == Kind::Record; }

// Needs a field with an ElementHierarchy; ReadRecord skips fields without one before anything here
// can ask for the name.
const std::string& ElementKindName(const GameDataClassField& field) { return field.ElementHierarchy->ClassName; }

// Reads one text by pulling tokens: ReadFirst, then ReadRecord, then ReadEnd. ReadRecord hands
// each member to ReadMemberInto, which gets its values from ReadView, which calls ReadRecord again
// for a nested record. They all share reader_ and its current token: a value is entered on its
// first token and left on its last, so the loops can go on with Next.
class RecordTextReader {
 public:
  RecordTextReader(const SerializableDataLibrary& library, const JsonSerializeOptions& options,
                   std::string_view text)
      : library_(library), options_(options), reader_(text) {}

  bool ReadFirst() { return reader_.Read(); }

  // Only white space may follow the root record: a body with more text is not
  // the record it starts with.
  void ReadEnd() {
    if (reader_.Read()) Fail("additional text after the end of the record");
  }

  // Expects the opening brace as the current token and returns on the closing one. The result is
  // null when no member was read, as for {}. While reading, current is the class in force, null
  // after an unknown class name, and version is the text's layout version.
  std::shared_ptr<SerializableDataBase> ReadRecord(const GameDataClassHierarchy& declared) {
    if (++depth_ > SerializableDataLibrary::MaxRecordDepth) Fail(kTooDeep);
    if (reader_.Kind() != JsonTokenKind::StartObject)
      Fail("Try to load '" + declared.ClassName + "', but is not an object");
    const GameDataClassHierarchy* current = &declared;
    int32_t version = 1;
    std::shared_ptr<SerializableDataBase> record;
    while (true) {
      Next();
      JsonTokenKind kind = reader_.Kind();
      if (kind == JsonTokenKind::EndObject) break;
      if (kind != JsonTokenKind::PropertyName)
        Fail(std::string("wanted property name, but encountered: ") + JsonTokenKindName(kind));
      std::string_view key = reader_.StringView();
      if (key.empty()) Fail("property name can't be null or empty");

      // Without a class only the reserved keys are recognised, so a later "s_t" can still bring in
      // a known class while the other keys are skipped.
      RecordKeyTable::Hit hit = (current ? current->KeyTable : RecordKeyTable::ReservedOnly()).Find(key);
      if (hit.kind == RecordKeyTable::KeyKind::ClassType) {
        std::string_view name = ReadClassName();
        if (name.empty()) continue;
        // A known class that does not derive from declared leaves current as it was, without an
        // error.
        const GameDataClassHierarchy* named = library_.GetDataClassHierarchy(name);
        if (!named) {
          if (!options_.ignoreMissedClass) Fail("Can't find ClassHierarchy: '" + std::string(name) + "'");
          // From here on members are skipped, and the record made so far, if there is one, is
          // returned without running upgrades.
          current = nullptr;
        } else if (!record && named->DerivesFrom(declared)) {
          // Only before the first member: the record already created keeps its class.
          current = named;
        }
        continue;
      }
      if (hit.kind == RecordKeyTable::KeyKind::Version) {
        // A value outside 32 bits is caught by clamping: 3000000000 becomes 2147483647, differs
        // from what was read, and fails.
        Next();
        if (reader_.Kind() != JsonTokenKind::Integer || reader_.IntegerOverflow() ||
            detail::ClampToInt32(reader_.IntegerValue()) != reader_.IntegerValue())
          Fail("failed to read version information as Int: " + NotAnInt32());
        int32_t v = static_cast<int32_t>(reader_.IntegerValue());
        // 1 or less changes nothing, so version stays at least 1. It governs only the members that
        // follow; those before it were judged by the version in force then.
        if (v > 1) version = v;
        if (!current) continue;
        if (current->NowVersion() < version) Fail("Version is newer than current class define");
        continue;
      }
      if (hit.kind != RecordKeyTable::KeyKind::Member) {
        // "_id", a key the class does not have, or no class at all.
        SkipReadField();
        continue;
      }
      const GameDataClassField* field = &current->FieldAt(hit.member);
      // A member that the text's version does not have is skipped even when present, and reset in
      // an existing record so that no value set earlier, by the constructor for instance, remains.
      // everyVersion spares the check.
      if (!hit.everyVersion && !field->DataFieldAttribute->IsAvailalbe(version)) {
        SkipReadField();
        if (record) field->Accessor->Reset(*record);
        continue;
      }
      if (!field->ElementHierarchy) {
        SkipReadField();
        continue;
      }
      // Moves from the key to its value, where ReadMemberInto starts. The skipping branches above
      // must come first, since SkipReadField makes this step itself.
      Next();
      // Creation waits for the first member that can be read, so that an "s_t" ahead of it can
      // still choose the class.
      if (!record) {
        std::string failure;
        record = TryCreate(*current, failure);
        if (!record) {
          // The value's own faults come first, as when the record is made
          // only once its first member has been read.
          ReadMemberInto(*field, nullptr);
          Fail(failure);
        }
      }
      ReadMemberInto(*field, record.get());
    }
    --depth_;
    if (!current) return record;
    // Runs the upgrades one version at a time: a text of version 1 read into a class at version 3
    // runs those for 1, then 2. They are looked up in the declared entry while the end comes from
    // the current one, and record may be null here.
    for (int32_t v = version; v < current->NowVersion(); ++v) {
      auto it = declared.UpgradeDelegates.find(v);
      if (it == declared.UpgradeDelegates.end()) continue;
      for (const auto& fn : it->second) fn(v, record);
    }
    return record;
  }

  // Takes the line and position from where the reader stands now, so call it before moving past
  // the offending token.
  [[noreturn]] void Fail(const std::string& reason) const {
    throw SerializableDataException(reason, reader_.LineNumber(), reader_.LinePosition());
  }

 private:
  // For use inside a record, where the text may not end. Only ReadFirst and ReadEnd call Read
  // directly, because there the end of the text is a valid answer.
  void Next() {
    if (!reader_.Read()) Fail("unexpected end of JSON text");
  }

  // Words the reason for the current token, which must still be the rejected one: 3000000000 is
  // reported as out of range, 1.5 as not convertible.
  std::string NotAnInt32() const {
    switch (reader_.Kind()) {
      case JsonTokenKind::Integer:
        return "Value " + reader_.RawNumber() + " is outside the range of a 32-bit integer.";
      case JsonTokenKind::StartObject:
      case JsonTokenKind::StartArray:
        return std::string("Unexpected token when parsing integer: ") + JsonTokenKindName(reader_.Kind()) + ".";
      case JsonTokenKind::Null:
        return "Could not convert to integer: null.";
      default:
        return "Could not convert to integer: " + TokenText() + ".";
    }
  }

  // "s_t" value as text: numbers and booleans by their text, null as empty.
  // A view of the token or of className_, valid to the next read.
  std::string_view ReadClassName() {
    Next();
    switch (reader_.Kind()) {
      case JsonTokenKind::String: return reader_.StringView();
      case JsonTokenKind::Integer:
      case JsonTokenKind::Float:
      // Kept in className_ because the returned view would otherwise point into a temporary
      // string.
      case JsonTokenKind::Boolean: return className_ = TokenText();
      case JsonTokenKind::Null: return {};
      default:
        Fail(std::string("class name of \"s_t\" is not a text: ") + JsonTokenKindName(reader_.Kind()));
    }
  }

  std::string TokenText() const {
    switch (reader_.Kind()) {
      case JsonTokenKind::String: return reader_.StringValue();
      case JsonTokenKind::Integer:
      case JsonTokenKind::Float: return reader_.RawNumber();
      case JsonTokenKind::Boolean: return reader_.BooleanValue() ? "true" : "false";
      case JsonTokenKind::Null: return {};
      default: return JsonTokenKindName(reader_.Kind());
    }
  }

  // Called on the key; steps to the value and over it. A scalar is done after that one step, but
  // an object or array must be skipped to its end, or its inner keys would be taken for members of
  // this record.
  void SkipReadField() {
    Next();
    switch (reader_.Kind()) {
      case JsonTokenKind::Integer:
      case JsonTokenKind::Float:
      case JsonTokenKind::String:
      case JsonTokenKind::Boolean:
      case JsonTokenKind::Null:
        return;
      case JsonTokenKind::StartObject:
      case JsonTokenKind::StartArray:
        reader_.SkipValue();
        return;
      default:
        Fail(std::string("Unsupported field type to skip: ") + JsonTokenKindName(reader_.Kind()));
    }
  }

  // A scalar element given an object or array: skipped whole, read as none.
  bool SkipContainer() {
    JsonTokenKind kind = reader_.Kind();
    if (kind != JsonTokenKind::StartObject && kind != JsonTokenKind::StartArray) return false;
    reader_.SkipValue();
    return true;
  }

  // The record of an entry, or none with the reason in failure.
  static std::shared_ptr<SerializableDataBase> TryCreate(const GameDataClassHierarchy& entry, std::string& failure) {
    std::shared_ptr<SerializableDataBase> record;
    // An exception from Create is turned into text, so that the caller can first read the value
    // and then fail with a line and position.
    try {
      record = entry.Create();
    } catch (const std::exception& e) {
      failure = "Can't create CreateInstance: '" + entry.FullName() + "', exception: " + e.what();
      return nullptr;
    }
    if (!record)
      failure = "Can't create CreateInstance: '" + entry.FullName() + "', exception: " +
                (entry.IsAbstract() ? "Cannot create an abstract class." : "No parameterless constructor defined.");
    return record;
  }

  [[noreturn]] void FailToFit(const GameDataClassField& field) const {
    Fail("value of '" + field.MemberName + "' does not fit its type: '" + ElementKindName(field) + "'");
  }

  // Reads the member's value at the current token straight into record, or
  // only reads it (its faults included) when record is null.
  void ReadMemberInto(const GameDataClassField& field, SerializableDataBase* record) {
    const SerializableDataMemberAccessor& access = *field.Accessor;
    auto fit = [&](SerializableDataMemberAccessor::Result result) {
      if (result != SerializableDataMemberAccessor::Result::Ok) FailToFit(field);
    };
    switch (field.CollectionType) {
      case SerializableDataFieldCollectionType::Single: {
        // Owns a nested record while value points to it, so it must outlive the SetView call.
        std::shared_ptr<SerializableDataBase> held;
        SerializableDataValueView value = ReadView(field, held);
        if (record) fit(access.SetView(*record, value));
        return;
      }
      case SerializableDataFieldCollectionType::Array:
        if (reader_.Kind() == JsonTokenKind::Null) {
          // null resets the member, while [] reaches SetEmpty below and leaves an empty list; the
          // two stay distinct.
          if (record) access.Reset(*record);
          return;
        }
        // Emptied before the first element, so that the text replaces what the constructor or an
        // earlier occurrence of the same key put there instead of adding to it.
        if (record) access.SetEmpty(*record);
        ReadArray(field, [&](const SerializableDataValueView& value) {
          if (record) fit(access.AppendView(*record, value));
        });
        return;
      case SerializableDataFieldCollectionType::Hash:
        if (reader_.Kind() == JsonTokenKind::Null) {
          if (record) access.Reset(*record);
          return;
        }
        // As for lists: {} gives an empty map, and entries already present do not survive.
        if (record) access.SetEmpty(*record);
        ReadHash(field, [&](std::string_view key, const SerializableDataValueView& value) {
          if (record) fit(access.AddView(*record, key, value));
        });
        return;
      case SerializableDataFieldCollectionType::None:
        return;
    }
  }

  // Hands each element to append before the next token is read, since a text element is only a
  // view of the current token. Elements appended before a fault stay in the record, but the
  // exception discards that record.
  template <class Append>
  void ReadArray(const GameDataClassField& field, Append&& append) {
    if (reader_.Kind() != JsonTokenKind::StartArray)
      Fail("Try to load field: '" + field.MemberName + "' with array type: '" + ElementKindName(field) +
           "', but is not an Array");
    const bool noneAllowed = NoneAllowed(field.ElementKind);
    while (true) {
      Next();
      if (reader_.Kind() == JsonTokenKind::EndArray) break;
      std::shared_ptr<SerializableDataBase> held;
      SerializableDataValueView v = ReadView(field, held);
      // A scalar of the wrong kind also reads as none, so both [1,null] and [1,"x"] fail for a
      // list of Int, while ["a",null] passes its null on for a list of String.
      if (v.IsNone() && !noneAllowed)
        Fail("null can't be added to field: '" + field.MemberName + "' with array type: '" + ElementKindName(field) +
             "'");
      append(v);
    }
  }

  template <class Add>
  void ReadHash(const GameDataClassField& field, Add&& add) {
    if (reader_.Kind() != JsonTokenKind::StartObject)
      Fail("Try to load '" + ElementKindName(field) + "', but is not an Dictionary");
    const bool noneAllowed = NoneAllowed(field.ElementKind);
    // Every key is kept, both to find repeats and because add needs the key after its token has
    // been left.
    std::vector<std::string> keys;
    std::unordered_set<std::string> seen;
    while (true) {
      Next();
      JsonTokenKind kind = reader_.Kind();
      if (kind == JsonTokenKind::EndObject) break;
      if (kind != JsonTokenKind::PropertyName)
        Fail(std::string("wanted property name, encountered: ") + JsonTokenKindName(kind));
      // Copied, since the view of the key ends with the Next that moves to the value.
      std::string key(reader_.StringView());
      if (key.empty()) Fail("key in dictionary can't be null or empty");
      // Only checked here; the key goes on to AddView as text.
      if (field.IntKeyed && !engine::json::scan::IsInt32(key)) Fail("key in dictionary is not a 32-bit integer: '" + key + "'");
      // Keys compared as written. Small maps are searched in order; a set
      // only for large ones.
      bool repeated;
      if (keys.size() < 16) {
        repeated = std::find(keys.begin(), keys.end(), key) != keys.end();
      } else {
        // True once, at the 17th key: the 16 keys so far go into the set, and from then on each
        // new key is added to both containers.
        if (seen.empty()) seen.insert(keys.begin(), keys.end());
        repeated = !seen.insert(key).second;
      }
      if (repeated) Fail("An item with the same key has already been added. Key: " + key);
      keys.push_back(std::move(key));
      Next();
      std::shared_ptr<SerializableDataBase> held;
      SerializableDataValueView v = ReadView(field, held);
      if (v.IsNone() && !noneAllowed)
        Fail("null can't be added to dictionary: '" + field.MemberName + "' of type: '" + ElementKindName(field) +
             "'");
      add(keys.back(), v);
    }
  }

  // One value by element kind; the current token is the value. A text is a
  // view of the token (valid to the next read); a record is kept in held.
  SerializableDataValueView ReadView(const GameDataClassField& field, std::shared_ptr<SerializableDataBase>& held) {
    using View = SerializableDataValueView;
    // A scalar of the wrong kind gives none rather than an error, and a container in its place is
    // skipped whole so that the next token is the one after it. Only Object, Record and Enum
    // elements can fail here.
    JsonTokenKind kind = reader_.Kind();
    switch (field.ElementKind) {
      case Kind::String:
        if (kind == JsonTokenKind::String) return View::Text(reader_.StringView());
        SkipContainer();
        return {};
      case Kind::Int:
      case Kind::Long:
      case Kind::Byte: {
        // Fractions and integers too large for the reader are none, not rounded or clamped.
        if (kind != JsonTokenKind::Integer || reader_.IntegerOverflow()) {
          SkipContainer();
          return {};
        }
        int64_t v = reader_.IntegerValue();
        // Out-of-range values differ by kind: 3000000000 becomes 2147483647 for Int, while 256 or
        // -1 becomes 0 for Byte. Long keeps the value as read.
        if (field.ElementKind == Kind::Int) v = detail::ClampToInt32(v);
        if (field.ElementKind == Kind::Byte && (v < 0 || v > 255)) v = 0;
        return View::Integer(v);
      }
      case Kind::Float:
      case Kind::Double:
        // Only a token with the Float kind counts; one the reader classes as Integer gives none.
        if (kind != JsonTokenKind::Float) {
          SkipContainer();
          return {};
        }
        // Narrowed to float first, so that the double in the view holds exactly what a float
        // member can store.
        if (field.ElementKind == Kind::Float) return View::Real(static_cast<double>(static_cast<float>(reader_.FloatValue())));
        return View::Real(reader_.FloatValue());
      case Kind::Bool:
        if (kind == JsonTokenKind::Boolean) return View::Bool(reader_.BooleanValue());
        SkipContainer();
        return {};
      case Kind::Enum:
        return ReadEnum(field);
      case Kind::Object:
      case Kind::Record:
        if (kind == JsonTokenKind::StartObject) {
          held = ReadRecord(*field.ElementHierarchy);
          // An object without a readable member, such as {}, comes back as null and is treated as
          // none.
          if (!held) return {};
          View v;
          v.kind = View::Kind::Record;
          // Points at the caller's held, not at a copy, so the view is good only as long as that
          // variable lives.
          v.take = &held;
          return v;
        }
        if (kind == JsonTokenKind::Null) return {};
        Fail("serialize object failed, declared type: '" + field.ElementHierarchy->ClassName + "' not match with '" +
             JsonTokenKindName(kind) + "' has been detected");
      case Kind::Unsupported:
        break;
    }
    SkipContainer();
    return {};
  }

  // Yields the enumeration's integer value under either rule. Faults are collected in failure
  // instead of thrown at once, so that ignoreUndefinedEnumType is decided in one place at the end.
  SerializableDataValueView ReadEnum(const GameDataClassField& field) {
    JsonTokenKind kind = reader_.Kind();
    const EnumDeclarationBase* info = field.EnumInfo;
    std::string failure;
    if (UsesIntegerRule(field)) {
      if (kind == JsonTokenKind::Integer) {
        // An integer too large for the reader counts as 0, others are clamped to 32 bits, and the
        // result must then pass the test below.
        int64_t v = reader_.IntegerOverflow() ? 0 : detail::ClampToInt32(reader_.IntegerValue());
        // Flags take any integer, since a combination such as 1|4 need not be declared as a
        // member. Other enumerations must define the value, and without EnumInfo none is accepted.
        if ((info && info->IsFlags()) || (info && info->IsDefined(static_cast<int32_t>(v))))
          return SerializableDataValueView::Integer(v);
        failure = "enum value has not been defined, enum type: " + EnumName(field);
      } else {
        SkipContainer();
        failure = "enum value is not an integer, enum type: " + EnumName(field);
      }
    } else {
      // Under the name rule a token that is not a text, or an empty text, is none and not a fault,
      // whatever the options say.
      if (kind != JsonTokenKind::String) {
        SkipContainer();
        return {};
      }
      std::string_view text = reader_.StringView();
      if (text.empty()) return {};
      int32_t v = 0;
      if (info && info->TryParse(text, v, &failure)) return SerializableDataValueView::Integer(v);
      if (!info) failure = "Requested value '" + std::string(text) + "' was not found.";
    }
    // Gives none for a single member; in a list or map the caller still refuses it, because
    // NoneAllowed is false for enumerations.
    if (options_.ignoreUndefinedEnumType) return {};
    Fail("enum convert failed: '" + TokenText() + "' exception: " + failure);
  }

  // Without EnumInfo the name comes from the C++ type itself.
  static std::string EnumName(const GameDataClassField& field) {
    return field.EnumInfo ? field.EnumInfo->FullName() : TypeName(field.FieldSingleType);
  }

  const SerializableDataLibrary& library_;
  const JsonSerializeOptions& options_;
  engine::json::JsonTokenReader reader_;
  std::string className_;
  // Records open at the moment. A failed read leaves it raised, so a reader is not used again
  // after an exception.
  int depth_ = 0;
};

// In the static block (the library is loaded with the program): read on
// every call without a call of their own.
[[gnu::tls_model("initial-exec")]] thread_local bool tokenReaderOnThisThread = false;
// Set by SerializeFromJsonString once it has a text and a class; a call that ends before that
// leaves the earlier answer in place.
[[gnu::tls_model("initial-exec")]] thread_local bool lastTextReadWasFast = false;

// The default is a shared object returned by reference, so the result stays valid for the readers
// that keep only a reference to it.
const JsonSerializeOptions& OptionsOrDefault(const JsonSerializeOptions* options) {
  return options ? *options : JsonSerializeOptions::DefaultJsonSerializeOptions;
}

// The compact form, laid out afterwards when indented text is asked for.
std::string WrittenText(const SerializableDataLibrary& library, const GameDataClassHierarchy* declared,
                        const SerializableDataBase& record, const JsonSerializeOptions* options) {
  std::string text = RecordTextWriter(library).Write(declared, record);
  if (OptionsOrDefault(options).prettyOutput) return engine::json::IndentedText(text);
  return text;
}

}  // namespace

bool SerializableDataLibrary::SerializeToJsonString(const std::shared_ptr<const SerializableDataBase>& record,
                                                    Nullable<std::string>& text,
                                                    const JsonSerializeOptions* options) const {
  return SerializeToJsonString(record.get(), text, options);
}

// A null record succeeds with none as its text. False means that the record's class has no entry
// or is not a record class, and text is none then too.
bool SerializableDataLibrary::SerializeToJsonString(const SerializableDataBase* record, Nullable<std::string>& text,
                                                    const JsonSerializeOptions* options) const {
  text.reset();
  if (!record) return true;
  // typeid on the dereferenced pointer gives the runtime class, so the writer gets the record's
  // own class as the declared one, not the type the caller holds it by.
  const GameDataClassHierarchy* entry = GetDataClassHierarchyByType(typeid(*record));
  if (!entry || !entry->IsRecord) return false;
  text = WrittenText(*this, entry, *record, options);
  return true;
}

bool SerializableDataLibrary::SerializeToJsonStringAuto(const std::shared_ptr<const SerializableDataBase>& record,
                                                        Nullable<std::string>& text,
                                                        const JsonSerializeOptions* options) const {
  return SerializeToJsonStringAuto(record.get(), text, options);
}

// Differs from SerializeToJsonString in two ways: a null record gives an empty text instead of
// none, and no entry is looked up here, so the writer is given null as the declared class and this
// function never returns false.
bool SerializableDataLibrary::SerializeToJsonStringAuto(const SerializableDataBase* record,
                                                        Nullable<std::string>& text,
                                                        const JsonSerializeOptions* options) const {
  if (!record) {
    text = std::string();
    return true;
  }
  text = WrittenText(*this, nullptr, *record, options);
  return true;
}

// Remembers the earlier setting instead of clearing it at the end, so an inner scope does not
// switch off an outer one. The flag belongs to the thread, so a scope must end on the thread that
// began it.
SerializableDataLibrary::TokenReaderScope::TokenReaderScope() : previous_(tokenReaderOnThisThread) {
  tokenReaderOnThisThread = true;
}
SerializableDataLibrary::TokenReaderScope::~TokenReaderScope() { tokenReaderOnThisThread = previous_; }

bool SerializableDataLibrary::LastTextReadWasFast() { return lastTextReadWasFast; }

// Tries the fast reader first, unless this thread asks for tokens only, and rereads the text from
// the start with the token reader when the fast one declines. Faults in the text are then reported
// by the token reader with line and position. An empty text succeeds with a null record.
bool SerializableDataLibrary::SerializeFromJsonString(JsonTextInput input, std::type_index declaredType,
                                                      std::shared_ptr<SerializableDataBase>& record,
                                                      const JsonSerializeOptions* options) const {
  record.reset();
  const std::string_view text = input.Text();
  if (text.empty()) return true;
  const GameDataClassHierarchy* declared = GetDataClassHierarchyByType(declaredType);
  if (!declared) throw SerializableDataException("can't get data class hierarchy for type: " + TypeName(declaredType));
  const bool tokensOnly = tokenReaderOnThisThread || engine::json::JsonTokenReader::ExactPathOnThisThread();
  lastTextReadWasFast = false;
  if (!tokensOnly && RecordFastTextReader(*this, OptionsOrDefault(options), text).TryRead(*declared, record)) {
    lastTextReadWasFast = true;
    return true;
  }
  // Drops whatever the declined fast attempt left, so that the second reading starts from none.
  record.reset();
  RecordTextReader reader(*this, OptionsOrDefault(options), text);
  try {
    // A text without a single token, such as one of white space only, counts as empty.
    if (!reader.ReadFirst()) return true;
    auto read = reader.ReadRecord(*declared);
    reader.ReadEnd();
    // Handed over only after ReadEnd, so text following the root record leaves the caller with
    // null instead of a record that looks complete.
    record = std::move(read);
  } catch (const engine::json::JsonReaderException& e) {
    // Token faults change type but keep their position, so callers see them as
    // SerializableDataException like those from Fail, which pass through here untouched.
    record.reset();
    throw SerializableDataException(e.what(), e.Line(), e.Position());
  }
  return true;
}

}  // namespace Kestrix::BaseGame
