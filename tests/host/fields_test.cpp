// The field tables of lug_fields.hpp against the structs they describe.
#include "tarvex/lug_fields.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <set>
#include <string>

namespace {

// The byte offset of a member within a default-constructed struct.
template <typename S, typename M>
std::ptrdiff_t OffsetOf(M S::*member) {
  // offsetof can't take a pointer to member, so the distance is measured on a real object. One
  // static object per instantiation is enough, since its values are not read.
  static const S object{};
  return reinterpret_cast<const char*>(&(object.*member)) -
         reinterpret_cast<const char*>(&object);
}

TEST(FieldTables, InputsWalkTheStructInOrder) {
  std::set<std::string> names;
  // Starts below zero so that a first member at offset 0 counts as rising.
  std::ptrdiff_t last = -1;
  for (std::size_t i = 0; i < Tarvex::kInputEntries.size(); ++i) {
    const Tarvex::InputEntry& f = Tarvex::kInputEntries[i];
    EXPECT_EQ(f.position, i);
    EXPECT_EQ(Tarvex::InputPosition(f.name), i);
    // The two tests differ, so exactly one of the member pointers is set; the next line ties the
    // integer one to switches.
    EXPECT_NE(f.real == nullptr, f.integer == nullptr) << f.name;
    EXPECT_EQ(f.integer != nullptr, f.unit == Tarvex::UnitKind::kSwitch) << f.name;
    const std::ptrdiff_t offset = f.real != nullptr ? OffsetOf(f.real) : OffsetOf(f.integer);
    EXPECT_GT(offset, last) << f.name;
    last = offset;
    names.insert(std::string(f.name));
    EXPECT_FALSE(f.meaning.empty());
  }
  // A set drops repeats, so 38 also proves the names distinct.
  EXPECT_EQ(names.size(), 38u);
  // An unknown name gives the count, one past the last position.
  EXPECT_EQ(Tarvex::InputPosition("no_such_input"), 38u);
}

TEST(FieldTables, DefaultsAreTheLibrarysDefaults) {
  const tarvex_lug_inputs in = tarvex_lug_default_inputs();
  int required = 0;
  for (const Tarvex::InputEntry& f : Tarvex::kInputEntries) {
    if (f.integer != nullptr) {
      EXPECT_EQ(in.*f.integer, f.default_value) << f.name;
    } else if (f.required) {
      // A required input has NaN as its default, which can't be compared with ==.
      EXPECT_TRUE(std::isnan(in.*f.real)) << f.name;
      ++required;
    } else {
      EXPECT_EQ(in.*f.real, f.default_value) << f.name;
    }
  }
  // Material (4), hole, head and thickness (3), and the four load inputs.
  EXPECT_EQ(required, 11);
}

TEST(FieldTables, RecordFieldsSitAtTheSameOffsetInBothRecords) {
  std::ptrdiff_t last = -1;
  for (std::size_t i = 0; i < Tarvex::kRecordEntries.size(); ++i) {
    const Tarvex::RecordEntry& f = Tarvex::kRecordEntries[i];
    EXPECT_EQ(Tarvex::RecordPosition(f.name), i);
    const std::ptrdiff_t offset =
        f.real != nullptr ? OffsetOf(f.real) : OffsetOf(f.integer);
    const std::ptrdiff_t data_offset =
        f.data_real != nullptr ? OffsetOf(f.data_real) : OffsetOf(f.data_integer);
    // Equal offsets let the two records be compared byte by byte. Rising ones show that no row is
    // repeated or out of place.
    EXPECT_EQ(offset, data_offset) << f.name;
    EXPECT_GT(offset, last) << f.name;
    last = offset;
  }
  EXPECT_EQ(Tarvex::kRecordEntries[20].name, "load_mode");
  EXPECT_NE(Tarvex::kRecordEntries[20].integer, nullptr);
  EXPECT_EQ(Tarvex::kRecordEntries[43].unit, Tarvex::UnitKind::kCode);  // kbr_basis
}

}  // namespace
