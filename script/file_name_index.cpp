// The hash index of r and w names (script/file_name_index.h): linear probing in a table kept at
// most half full.
#include "script/file_name_index.h"

#include <cstdint>
#include <cstring>

#include "support/checked_memory.h"
#include "support/fatal_error.h"

namespace varn {

namespace {

// FNV-1a over the name's bytes, with the kind folded in: an r and a w of one name are two entries.
std::size_t hash_name(const char* name, bool for_reading) {
  std::uint64_t hash = for_reading ? 1469598103934665603ULL : 1099511628211ULL;
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(name); *p != 0; ++p) {
    hash = (hash ^ *p) * 1099511628211ULL;
  }
  return static_cast<std::size_t>(hash ^ (hash >> 32));
}

// The slot that holds the entry of (name, for_reading), or the free slot where it would go.
std::size_t probe(const FileNameIndex& index, const char* name, bool for_reading) {
  std::size_t mask = index.capacity - 1;
  std::size_t slot = hash_name(name, for_reading) & mask;
  while (index.slots[slot] != nullptr && !(index.slots[slot]->for_reading == for_reading &&
                                           std::strcmp(index.slots[slot]->name, name) == 0)) {
    slot = (slot + 1) & mask;
  }
  return slot;
}

void grow(FileNameIndex& index) {
  std::size_t capacity = index.capacity == 0 ? 16 : index.capacity * 2;
  if (capacity > SIZE_MAX / sizeof(ScriptFile*)) fatal_error(FK_NO_MEMORY_TO_GROW);
  FileNameIndex bigger;
  bigger.slots = static_cast<ScriptFile**>(alloc_checked(capacity * sizeof(ScriptFile*)));
  std::memset(bigger.slots, 0, capacity * sizeof(ScriptFile*));
  bigger.capacity = capacity;
  for (std::size_t i = 0; i < index.capacity; ++i) {
    ScriptFile* entry = index.slots[i];
    if (entry != nullptr) bigger.slots[probe(bigger, entry->name, entry->for_reading)] = entry;
  }
  bigger.count = index.count;
  free_checked(index.slots);
  index = bigger;
}

}  // namespace

ScriptFile* find_file_name(const FileNameIndex& index, const char* name, bool for_reading) {
  if (index.count == 0) return nullptr;
  return index.slots[probe(index, name, for_reading)];
}

void add_file_name(FileNameIndex& index, ScriptFile* entry) {
  if ((index.count + 1) * 2 > index.capacity) grow(index);
  index.slots[probe(index, entry->name, entry->for_reading)] = entry;
  ++index.count;
}

void clear_file_names(FileNameIndex& index) {
  free_checked(index.slots);
  index = FileNameIndex{};
}

}  // namespace varn
