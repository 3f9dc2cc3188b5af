// Tests of the hash index of r and w names (script/file_name_index.cpp): an entry is found by name
// and kind alone, through every growth of the table.
#include "script/file_name_index.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

varn::ScriptFile make_entry(std::string& name, bool for_reading) {
  varn::ScriptFile entry{};
  entry.name = name.data();
  entry.for_reading = for_reading;
  return entry;
}

TEST(FileNameIndex, FindsEachNameByKindThroughGrowth) {
  // 20,000 names pass the table's first size (16 slots) many times over; each name is entered
  // as a w name and, for every third one, also as an r name: the two are distinct entries.
  const int count = 20000;
  std::vector<std::string> names;
  names.reserve(count);
  for (int i = 0; i < count; ++i) names.push_back("out/" + std::to_string(i));
  std::vector<varn::ScriptFile> writes, reads;
  writes.reserve(count);
  reads.reserve(count);
  varn::FileNameIndex index;
  EXPECT_EQ(varn::find_file_name(index, "out/0", false), nullptr);  // empty: no table yet
  for (int i = 0; i < count; ++i) {
    writes.push_back(make_entry(names[i], false));
    varn::add_file_name(index, &writes.back());
    if (i % 3 == 0) {
      reads.push_back(make_entry(names[i], true));
      varn::add_file_name(index, &reads.back());
    }
  }
  for (int i = 0; i < count; ++i) {
    SCOPED_TRACE(names[i]);
    // A copy of the text, so that the lookup compares names, not pointers.
    std::string probe = names[i];
    EXPECT_EQ(varn::find_file_name(index, probe.c_str(), false), &writes[i]);
    EXPECT_EQ(varn::find_file_name(index, probe.c_str(), true),
              i % 3 == 0 ? &reads[i / 3] : nullptr);
  }
  EXPECT_EQ(varn::find_file_name(index, "out/20000", false), nullptr);
  EXPECT_EQ(varn::find_file_name(index, "", false), nullptr);
  EXPECT_EQ(varn::find_file_name(index, "out/", false), nullptr);
  varn::clear_file_names(index);
  EXPECT_EQ(index.capacity, 0u);
  EXPECT_EQ(varn::find_file_name(index, "out/0", false), nullptr);
}

}  // namespace
