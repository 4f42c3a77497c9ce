#include "quote/latest.h"

#include <algorithm>
#include <charconv>
#include <cstddef>
#include <optional>
#include <string>
#include <utility>

#include "base/excerpt.h"
#include "quote/json.h"

namespace quorvane::quote {
namespace {

// The most records a board may hold. The real one lists about 30 currencies; a reply with more
// than 1000 is no board, and each record costs a table row, so it is refused whole instead of
// being held and drawn.
constexpr size_t kMaxQuotations = 1000;

struct TextField {
  std::string_view key;
  std::string GetLatestData::*member;
};

constexpr TextField kRecordFields[] = {
    {"currencyType", &GetLatestData::CurrencyType},
    {"currencyCHName", &GetLatestData::CurrencyCHName},
    {"currencyENName", &GetLatestData::CurrencyENName},
    {"reference", &GetLatestData::Reference},
    {"foreignBuy", &GetLatestData::ForeignBuy},
    {"foreignSell", &GetLatestData::ForeignSell},
    {"cashBuy", &GetLatestData::CashBuy},
    {"cashSell", &GetLatestData::CashSell},
    {"publishDate", &GetLatestData::PublishDate},
    {"publishTime", &GetLatestData::PublishTime},
};

// Where a value sits, for error texts: a top-level key, or a key (possibly none) of element
// `element` of "data".
struct Place {
  std::optional<size_t> element;
  std::string_view key;

  std::string Text() const {
    if (!element) return std::string(key);
    std::string text = "data[";
    text.append(std::to_string(*element)).append("]");
    if (!key.empty()) text.append(".").append(key);
    return text;
  }
};

// Fills a body from checked JSON text. A type mismatch is noted and decoding goes on; only the
// first one is kept.
class BodyDecoder {
 public:
  BodyDecoder(std::string_view body, const DecodeBounds& bounds)
      : reader_(body, bounds.deadline), bounds_(bounds) {}

  Result<GetLatestBody> Run() {
    GetLatestBody body;
    const JsonKind kind = reader_.Peek();
    if (kind != JsonKind::kObject) {
      reader_.SkipValue();
      if (Status s = reader_.Finish(); !s.ok()) return s.error();
      if (kind == JsonKind::kNull) return body;
      return Error(ErrorKind::kDecode, "json: cannot decode " + std::string(JsonKindName(kind)) +
                   " into the reply, which must be an object");
    }
    reader_.EnterObject();
    std::string key;
    while (reader_.NextMember(&key)) {
      if (JsonKeyMatches(key, "code")) {
        DecodeCode(&body.Code);
      } else if (JsonKeyMatches(key, "message")) {
        DecodeText(&body.Message, {std::nullopt, "message"});
      } else if (JsonKeyMatches(key, "data")) {
        DecodeData(&body.Data);
      } else {
        reader_.SkipValue();
      }
    }
    if (Status s = reader_.Finish(); !s.ok()) return s.error();
    if (!too_many_.ok()) return too_many_.error();
    if (!first_mismatch_.ok()) return first_mismatch_.error();
    // A reply that reports a failure is told as such, whatever its records hold.
    if (too_large_ && body.Code == 0) return *too_large_;
    return body;
  }

 private:
  void Mismatch(JsonKind got, const Place& place, std::string_view type,
                std::string_view literal = {}) {
    if (!first_mismatch_.ok()) return;  // the text of a later one is never built
    std::string text = "json: cannot decode ";
    text.append(JsonKindName(got));
    if (!literal.empty()) text.append(" ").append(literal);
    text.append(" into field ").append(place.Text()).append(" of type ").append(type);
    first_mismatch_.Update(Error(ErrorKind::kDecode, std::move(text)));
  }

  void DecodeText(std::string* field, const Place& place, bool shown = false) {
    const JsonKind kind = reader_.Peek();
    if (kind == JsonKind::kString) {
      if (!shown || bounds_.shown_bytes == 0) {
        *field = reader_.ReadString();
        return;
      }
      // The field's earlier value, if the key came twice, is no longer shown.
      shown_held_ -= std::min(shown_held_, field->size());
      const size_t room = too_large_ ? 0 : bounds_.shown_bytes - shown_held_;
      bool whole = true;
      *field = reader_.ReadString(room, &whole);
      if (whole) {
        shown_held_ += field->size();
        return;
      }
      if (!too_large_ && bounds_.too_large) too_large_ = bounds_.too_large(shown_held_ + field->size());
      std::string().swap(*field);
      return;
    }
    if (kind != JsonKind::kNull) Mismatch(kind, place, "string");
    reader_.SkipValue();
  }

  void DecodeCode(int32_t* code) {
    const JsonKind kind = reader_.Peek();
    if (kind != JsonKind::kNumber) {
      if (kind != JsonKind::kNull) Mismatch(kind, {std::nullopt, "code"}, "int32");
      reader_.SkipValue();
      return;
    }
    // Only a plain integer in range fits: from_chars stops at '.', 'e' or 'E' and reports
    // overflow, so both show up as an incomplete or failed parse.
    const std::string_view literal = reader_.ReadNumber();
    int32_t value = 0;
    const auto [end, ec] = std::from_chars(literal.data(), literal.data() + literal.size(), value);
    if (ec != std::errc() || end != literal.data() + literal.size()) {
      Mismatch(kind, {std::nullopt, "code"}, "int32", Excerpt(literal));
      return;
    }
    *code = value;
  }

  // The records held so far are gone, and what their text weighed with them.
  void Dropped() {
    shown_held_ = 0;
    too_large_.reset();
  }

  void DecodeData(std::vector<GetLatestData>* data) {
    const JsonKind kind = reader_.Peek();
    if (kind == JsonKind::kNull) {
      data->clear();
      Dropped();
      reader_.SkipValue();
      return;
    }
    if (kind != JsonKind::kArray) {
      Mismatch(kind, {std::nullopt, "data"}, "array");
      reader_.SkipValue();
      return;
    }
    data->clear();  // a repeated "data" replaces the earlier board
    Dropped();
    reader_.EnterArray();
    for (size_t index = 0; reader_.NextElement(); ++index) {
      if (index == kMaxQuotations) {
        too_many_.Update(
            Error(ErrorKind::kResourceExhausted,
                  "reply holds more than " + std::to_string(kMaxQuotations) + " quotations"));
        data->clear();
        data->shrink_to_fit();
        Dropped();
      }
      if (index >= kMaxQuotations) {
        reader_.SkipValue();
        continue;
      }
      const JsonKind element = reader_.Peek();
      if (element != JsonKind::kObject) {
        Mismatch(element, {index, ""}, "object");
        reader_.SkipValue();
        continue;
      }
      data->push_back(DecodeRecord(index));
    }
  }

  GetLatestData DecodeRecord(size_t index) {
    GetLatestData record;
    reader_.EnterObject();
    std::string key;
    while (reader_.NextMember(&key)) {
      const TextField* field = nullptr;
      for (const TextField& candidate : kRecordFields) {
        if (JsonKeyMatches(key, candidate.key)) {
          field = &candidate;
          break;
        }
      }
      if (field == nullptr) {
        reader_.SkipValue();
      } else {
        std::string GetLatestData::*member = field->member;
        DecodeText(&(record.*member), {index, field->key},
                   std::find(bounds_.shown.begin(), bounds_.shown.end(), member) != bounds_.shown.end());
      }
    }
    return record;
  }

  JsonReader reader_;
  const DecodeBounds& bounds_;
  size_t shown_held_ = 0;  // bytes of shown text held, all records together
  Status first_mismatch_;  // each keeps the first of its kind
  Status too_many_;
  std::optional<Error> too_large_;
};

}  // namespace

Result<GetLatestBody> DecodeLatestBody(std::string_view body, const DecodeBounds& bounds) {
  return BodyDecoder(body, bounds).Run();
}

}  // namespace quorvane::quote
