#include "foundation/records/RecordFastTextReader.h"

#include <bit>
#include <cstring>
#include <limits>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "engine/json/JsonScan.h"
#include "foundation/records/SerializableDataLibrary.h"
#include "foundation/records/SerializableDataMemberTraits.h"

namespace Kestrix::BaseGame {

namespace {

namespace scan = engine::json::scan;
using Kind = SerializableDataElementKind;
using Member = RecordReadTable::Member;
using View = SerializableDataValueView;

// Below the token reader's nesting limit (256 containers) and the record
// reader's (256 records): deeper text is the token reader's to refuse.
constexpr int kMaxDepth = 250;

}  // namespace

RecordFastTextReader::RecordFastTextReader(const SerializableDataLibrary& library, const JsonSerializeOptions& options,
                                           std::string_view text)
    : library_(library), options_(options), s_(text.data()), size_(text.size()) {}

bool RecordFastTextReader::TryRead(const GameDataClassHierarchy& declared,
                                   std::shared_ptr<SerializableDataBase>& record) {
  if (size_ >= std::numeric_limits<uint32_t>::max()) return false;
  try {
    if (Peek() != '{') return false;
    auto read = ReadRecord(declared);
    if (Peek() != -1) return false;
    record = std::move(read);
    return true;
  } catch (...) {
    // Refused, or a record that could not be made or stored: the token
    // reader reads it again and reports what is wrong.
    return false;
  }
}

inline std::string_view RecordFastTextReader::String() {
  // Most strings have no escape and only ASCII: one scan finds the quote.
  const size_t begin = pos_ + 1;
  uint64_t high = 0;
  const size_t stop = scan::FindStringStop(s_, begin, size_, high);
  if (stop < size_ && s_[stop] == '"' && !high) {
    pos_ = stop + 1;
    return std::string_view(s_ + begin, stop - begin);
  }
  return EscapedString();
}

std::string_view RecordFastTextReader::EscapedString() {
  std::string_view out;
  size_t end;
  if (!scan::ScanString(s_, size_, pos_, scratch_, out, end)) Refuse();
  pos_ = end;
  return out;
}

inline bool RecordFastTextReader::IsKey(const RecordReadTable::Member& member) const {
  const size_t length = member.quotedLength;
  if (length == 0) return false;
  if (member.quotedMask == 0)
    return size_ - pos_ >= length && std::memcmp(s_ + pos_, member.longKey.data(), length) == 0;
#ifdef __SSE2__
  if (size_ - pos_ >= 32) {
    const __m128i* key = reinterpret_cast<const __m128i*>(member.quoted);
    const __m128i* text = reinterpret_cast<const __m128i*>(s_ + pos_);
    // Both halves always: the mask leaves out what the key does not cover,
    // and a test of the key's length would be a branch that keys of mixed
    // lengths mispredict.
    const uint32_t same =
        static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_loadu_si128(text), key[0]))) |
        static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_loadu_si128(text + 1), key[1]))) << 16;
    return (same & member.quotedMask) == member.quotedMask;
  }
#endif
  return size_ - pos_ >= length && std::memcmp(s_ + pos_, member.quoted, length) == 0;
}

void RecordFastTextReader::Literal(const char* word, size_t length) {
  if (size_ - pos_ < length || std::memcmp(s_ + pos_, word, length) != 0) Refuse();
  pos_ += length;
}

std::string_view RecordFastTextReader::Number(bool& isFloat) {
  size_t end;
  if (!scan::ScanNumber(s_, size_, pos_, end, isFloat)) Refuse();
  std::string_view text(s_ + pos_, end - pos_);
  pos_ = end;
  return text;
}

inline RecordFastTextReader::Digits RecordFastTextReader::Integer(int64_t& value) {
  size_t i = pos_;
  const bool negative = s_[i] == '-';
  i += negative;
  if (size_ - i >= 8) {
    // Up to 7 digits (nearly every integer written) in one 8-byte word:
    // no branch per digit. A byte is a digit when both it and it plus 6
    // have 0x3 as their high half; a carry out of a byte that is not a
    // digit only reaches bytes after the first one that is not.
    // The first byte of the text must be the word's lowest.
    static_assert(std::endian::native == std::endian::little);
    constexpr uint64_t kHigh = 0xF0F0F0F0F0F0F0F0ull, kThrees = 0x3030303030303030ull;
    uint64_t w;
    std::memcpy(&w, s_ + i, 8);
    const uint64_t other = ((w & kHigh) ^ kThrees) | (((w + 0x0606060606060606ull) & kHigh) ^ kThrees);
    // 8 when all eight bytes are digits (then the long way).
    const size_t digits = static_cast<size_t>(std::countr_zero(other)) / 8;
    const unsigned char after = static_cast<unsigned char>(s_[i + (digits & 7)]);
    // One test, not one per condition: which of them fails follows the
    // values, and so would the branches. A leading zero only as "0".
    const bool plain = (digits > 0) & (digits < 8) & ((s_[i] != '0') | (digits == 1)) & (after != '.') &
                       ((after | 0x20) != 'e');
    if (plain) [[likely]] {
      // The digits moved to the top bytes (zeros before them), then
      // joined pairwise: 8 one-digit lanes, 4 of two, 2 of four, 1.
      uint64_t d = (w & 0x0F0F0F0F0F0F0F0Full) << (8 * (8 - digits));
      d = (d * 10 + (d >> 8)) & 0x00FF00FF00FF00FFull;
      d = (d * 100 + (d >> 16)) & 0x0000FFFF0000FFFFull;
      d = (d * 10000 + (d >> 32)) & 0xFFFFFFFFull;
      pos_ = i + digits;
      value = negative ? -static_cast<int64_t>(d) : static_cast<int64_t>(d);
      return Digits::Integer;
    }
  }
  return LongInteger(i, negative, value);
}

RecordFastTextReader::Digits RecordFastTextReader::LongInteger(size_t i, bool negative, int64_t& value) {
  // Up to 18 digits and nothing after them, as most integers are: one pass.
  const size_t first = i;
  uint64_t v = 0;
  while (i < size_ && scan::IsDigit(s_[i])) v = v * 10 + static_cast<uint64_t>(s_[i++] - '0');
  const size_t digits = i - first;
  if (digits > 0 && digits <= 18 && (s_[first] != '0' || digits == 1) &&
      (i == size_ || (s_[i] != '.' && s_[i] != 'e' && s_[i] != 'E'))) {
    pos_ = i;
    value = negative ? -static_cast<int64_t>(v) : static_cast<int64_t>(v);
    return Digits::Integer;
  }
  bool isFloat;
  std::string_view text = Number(isFloat);
  value = 0;
  if (isFloat) return Digits::Fraction;
  return scan::ParseInteger(text.data(), text.size(), value) ? Digits::Integer : Digits::Overflow;
}

void RecordFastTextReader::Open() {
  if (++depth_ > kMaxDepth) Refuse();
  ++pos_;
}

// Any value, checked as the token reader checks it.
void RecordFastTextReader::SkipValue() {
  switch (Peek()) {
    case '"':
      String();
      return;
    case 't': return Literal("true", 4);
    case 'f': return Literal("false", 5);
    case 'n': return Literal("null", 4);
    case '{': {
      Open();
      int c = Peek();
      if (c == '}') {
        ++pos_;
        break;
      }
      while (true) {
        if (c != '"') Refuse();
        String();
        if (Peek() != ':') Refuse();
        ++pos_;
        SkipValue();
        c = Peek();
        ++pos_;
        if (c == '}') break;
        if (c != ',') Refuse();
        c = Peek();
      }
      break;
    }
    case '[': {
      Open();
      if (Peek() == ']') {
        ++pos_;
        break;
      }
      while (true) {
        SkipValue();
        int c = Peek();
        ++pos_;
        if (c == ']') break;
        if (c != ',') Refuse();
      }
      break;
    }
    default: {
      bool isFloat;
      Number(isFloat);
      return;
    }
  }
  Close();
}

bool RecordFastTextReader::Derives(const GameDataClassHierarchy& named, const GameDataClassHierarchy& declared) {
  if (&named != lastNamed_ || &declared != lastDeclared_) {
    lastNamed_ = &named;
    lastName_ = named.ClassName;
    lastDeclared_ = &declared;
    lastDerives_ = named.DerivesFrom(declared);
  }
  return lastDerives_;
}

const GameDataClassHierarchy* RecordFastTextReader::NamedClass(std::string_view name) {
  if (lastNamed_ && name == lastName_) return lastNamed_;
  const GameDataClassHierarchy* named = library_.GetDataClassHierarchy(name);
  if (named && named != lastNamed_) {
    lastNamed_ = named;
    lastName_ = named->ClassName;
    lastDeclared_ = nullptr;
  }
  return named;
}

std::shared_ptr<SerializableDataBase> RecordFastTextReader::ReadRecord(const GameDataClassHierarchy& declared) {
  Open();  // at '{'
  const GameDataClassHierarchy* current = &declared;
  const RecordReadTable* table = declared.ReadTable.get();
  if (!table) Refuse();
  // The member expected next, and the end of the members.
  const Member* next = table->begin();
  const Member* last = table->end();
  std::shared_ptr<SerializableDataBase> record;
  int c = Peek();
  if (c == '}') {
    ++pos_;
  } else {
    while (true) {
      if (c != '"') Refuse();
      const Member* member = nullptr;
      if (next < last && IsKey(*next)) {
        member = next;
        pos_ += member->quotedLength;
      } else {
        std::string_view key = String();
        if (key.empty()) Refuse();
        RecordKeyTable::Hit hit = (current ? current->KeyTable : RecordKeyTable::ReservedOnly()).Find(key);
        switch (hit.kind) {
          case RecordKeyTable::KeyKind::Member:
            member = &(*table)[hit.member];
            if (Peek() != ':') Refuse();
            ++pos_;
            break;
          case RecordKeyTable::KeyKind::ClassType: {
            if (Peek() != ':') Refuse();
            ++pos_;
            std::string_view name;
            c = Peek();
            if (c == '"') name = String();
            else if (c == 'n') Literal("null", 4);
            else Refuse();
            if (!name.empty()) {
              const GameDataClassHierarchy* named = NamedClass(name);
              if (!named) {
                if (!options_.ignoreMissedClass) Refuse();
                current = nullptr;
                table = nullptr;
                next = last = nullptr;
              } else if (!record && Derives(*named, declared)) {
                // Only before the first member: the record already made keeps its class.
                current = named;
                table = named->ReadTable.get();
                if (!table) Refuse();
                next = table->begin();
                last = table->end();
              }
            }
            break;
          }
          case RecordKeyTable::KeyKind::Version:
            Refuse();  // never written by this system
          default:
            // "_id", a key the class does not have, or no class at all.
            if (Peek() != ':') Refuse();
            ++pos_;
            SkipValue();
            break;
        }
      }
      if (member) {
        next = member + 1;
        // No "s_v" is read here, so the version is 1.
        if (!member->everyVersion && !member->field->DataFieldAttribute->IsAvailalbe(1)) {
          SkipValue();
          if (record) member->field->Accessor->Reset(*record);
        } else if (!member->element) {
          SkipValue();
        } else {
          if (!record) {
            record = current->Create();
            if (!record) Refuse();
          }
          ReadMember(*member, *record);
        }
      }
      c = Peek();
      ++pos_;
      if (c == '}') break;
      if (c != ',') Refuse();
      c = Peek();
    }
  }
  Close();
  if (!current || !table->Versioned()) return record;
  for (int32_t v = 1; v < current->NowVersion(); ++v) {
    auto it = declared.UpgradeDelegates.find(v);
    if (it == declared.UpgradeDelegates.end()) continue;
    for (const auto& fn : it->second) fn(v, record);
  }
  return record;
}

bool RecordFastTextReader::OpenCollection(const Member& member, SerializableDataBase& record, char open,
                                          char close) {
  int c = Peek();
  if (c == 'n') {
    Literal("null", 4);
    member.field->Accessor->Reset(record);
    return false;
  }
  if (c != open) Refuse();
  Open();
  member.store.setEmpty(record, member.store.member);
  if (Peek() == close) {
    ++pos_;
    Close();
    return false;
  }
  return true;
}

void RecordFastTextReader::ReadMember(const Member& member, SerializableDataBase& record) {
  using Result = SerializableDataMemberAccessor::Result;
  const SerializableDataMemberStore& store = member.store;
  switch (member.shape) {
    case SerializableDataFieldCollectionType::Single: {
      if (member.direct != SerializableDataMemberStore::Direct::None) return ReadDirect(member, record);
      std::shared_ptr<SerializableDataBase> held;
      if (store.put(record, store.member, ReadValue(member, held), {}) != Result::Ok) Refuse();
      return;
    }
    case SerializableDataFieldCollectionType::Array: {
      if (!OpenCollection(member, record, '[', ']')) return;
      while (true) {
        std::shared_ptr<SerializableDataBase> held;
        View v = ReadValue(member, held);
        if (v.IsNone() && !member.noneAllowed) Refuse();
        if (store.put(record, store.member, v, {}) != Result::Ok) Refuse();
        int c = Peek();
        ++pos_;
        if (c == ']') break;
        if (c != ',') Refuse();
      }
      Close();
      return;
    }
    case SerializableDataFieldCollectionType::Hash: {
      if (!OpenCollection(member, record, '{', '}')) return;
      int c = Peek();
      std::string copied;
      while (true) {
        if (c != '"') Refuse();
        std::string_view key = String();
        if (key.empty()) Refuse();
        if (member.intKeyed && !scan::IsInt32(key)) Refuse();
        // Unescaped keys live in scratch_, which the value may reuse.
        if (key.data() < s_ || key.data() >= s_ + size_) key = copied.assign(key);
        if (Peek() != ':') Refuse();
        ++pos_;
        std::shared_ptr<SerializableDataBase> held;
        View v = ReadValue(member, held);
        if (v.IsNone() && !member.noneAllowed) Refuse();
        // A repeated key is refused here.
        if (store.put(record, store.member, v, key) != Result::Ok) Refuse();
        c = Peek();
        ++pos_;
        if (c == '}') break;
        if (c != ',') Refuse();
        c = Peek();
      }
      Close();
      return;
    }
    case SerializableDataFieldCollectionType::None:
      break;
  }
  Refuse();
}

// As ReadValue then the member's store would take it: a value that reads as
// none leaves the member none, 0 or false.
void RecordFastTextReader::ReadDirect(const Member& member, SerializableDataBase& record) {
  using Direct = SerializableDataMemberStore::Direct;
  unsigned char* at = reinterpret_cast<unsigned char*>(&record) + member.offset;
  const int c = Peek();
  const bool number = c == '-' || (c >= '0' && c <= '9');
  switch (member.direct) {
    case Direct::Text: {
      auto& out = *reinterpret_cast<Nullable<std::string>*>(at);
      if (c == '"') {
        const std::string_view text = String();
        if (out) out->assign(text);
        else out.emplace(text);
      } else {
        SkipValue();
        out.reset();
      }
      return;
    }
    case Direct::Int32:
    case Direct::Int64:
    case Direct::UInt8: {
      int64_t v = 0;
      if (!number) SkipValue();
      else if (Integer(v) != Digits::Integer) v = 0;
      if (member.direct == Direct::Int32) *reinterpret_cast<int32_t*>(at) = static_cast<int32_t>(detail::ClampToInt32(v));
      else if (member.direct == Direct::Int64) *reinterpret_cast<int64_t*>(at) = v;
      else *reinterpret_cast<uint8_t*>(at) = v < 0 || v > 255 ? 0 : static_cast<uint8_t>(v);
      return;
    }
    case Direct::Bool: {
      bool v = false;
      if (c == 't') {
        Literal("true", 4);
        v = true;
      } else if (c == 'f') {
        Literal("false", 5);
      } else {
        SkipValue();
      }
      *reinterpret_cast<bool*>(at) = v;
      return;
    }
    case Direct::Float:
    case Direct::Double: {
      double v = 0;
      if (!number) {
        SkipValue();
      } else {
        bool isFloat;
        std::string_view digits = Number(isFloat);
        if (isFloat) v = scan::ParseFloat(digits.data(), digits.data() + digits.size());
      }
      if (member.direct == Direct::Float) *reinterpret_cast<float*>(at) = static_cast<float>(v);
      else *reinterpret_cast<double*>(at) = v;
      return;
    }
    case Direct::Enum32: {
      const View v = ReadEnum(member);
      *reinterpret_cast<int32_t*>(at) = v.IsNone() ? 0 : static_cast<int32_t>(v.integer);
      return;
    }
    case Direct::None:
      break;
  }
  Refuse();
}

// One value by element kind, as the token reader's record reader takes it.
SerializableDataValueView RecordFastTextReader::ReadValue(const Member& member,
                                                          std::shared_ptr<SerializableDataBase>& held) {
  int c = Peek();
  // Records first, and by a test rather than the jump below: lists of
  // records are most of what is read.
  if (member.kind == Kind::Record || member.kind == Kind::Object) {
    if (c == 'n') {
      Literal("null", 4);
      return {};
    }
    if (c != '{') Refuse();
    held = ReadRecord(*member.element);
    if (!held) return {};
    View v;
    v.kind = View::Kind::Record;
    v.take = &held;
    return v;
  }
  const bool number = c == '-' || (c >= '0' && c <= '9');
  switch (member.kind) {
    case Kind::String:
      if (c == '"') return View::Text(String());
      break;
    case Kind::Int:
    case Kind::Long:
    case Kind::Byte: {
      if (!number) break;
      int64_t v;
      if (Integer(v) != Digits::Integer) return {};
      if (member.kind == Kind::Int) v = detail::ClampToInt32(v);
      if (member.kind == Kind::Byte && (v < 0 || v > 255)) v = 0;
      return View::Integer(v);
    }
    case Kind::Float:
    case Kind::Double: {
      if (!number) break;
      bool isFloat;
      std::string_view digits = Number(isFloat);
      if (!isFloat) return {};
      double v = scan::ParseFloat(digits.data(), digits.data() + digits.size());
      if (member.kind == Kind::Float) return View::Real(static_cast<double>(static_cast<float>(v)));
      return View::Real(v);
    }
    case Kind::Bool:
      if (c == 't') {
        Literal("true", 4);
        return View::Bool(true);
      }
      if (c == 'f') {
        Literal("false", 5);
        return View::Bool(false);
      }
      break;
    case Kind::Enum:
      return ReadEnum(member);
    case Kind::Object:
    case Kind::Record:
    case Kind::Unsupported:
      break;
  }
  // Any other value reads as none (containers skipped whole).
  SkipValue();
  return {};
}

SerializableDataValueView RecordFastTextReader::ReadEnum(const Member& member) {
  const EnumDeclarationBase* info = member.enumInfo;
  int c = Peek();
  if (member.integerRule) {
    if (c == '-' || (c >= '0' && c <= '9')) {
      int64_t v;
      Digits form = Integer(v);
      if (form != Digits::Fraction) {
        // Digits too many for 64 bits read as 0.
        v = form == Digits::Integer ? detail::ClampToInt32(v) : 0;
        if (info && (info->IsFlags() || info->IsDefined(static_cast<int32_t>(v)))) return View::Integer(v);
      }
    } else {
      SkipValue();
    }
  } else {
    if (c != '"') {
      SkipValue();
      return {};
    }
    std::string_view text = String();
    if (text.empty()) return {};
    int32_t v = 0;
    if (info && info->TryParse(text, v)) return View::Integer(v);
  }
  // A value that does not convert: none when the options allow it.
  if (!options_.ignoreUndefinedEnumType) Refuse();
  return {};
}

}  // namespace Kestrix::BaseGame
