/*
 * Looks up an entity's values by group code and gathers runs of groups into entities.
 * SectionSource pulls groups from a GroupReader, opening an entity at a group 0 and ending for
 * good at ENDSEC; VectorSource hands out copies from a vector that must outlive it. Both offer the
 * same next and peek, so a caller can look at an entity before taking it.
 */
#include "dxf/entity.h"

#include "base/dxf_error.h"
#include "dxf/group_types.h"

namespace dxfprep {

// The first match wins: where a code repeats, the later groups are reached only by walking
// `groups`. The pointer leads into that vector and does not survive a change to it.
const Group* Entity::find(int code) const {
  for (const Group& group : groups) {
    if (group.code == code) {
      return &group;
    }
  }
  return nullptr;
}

// The converters read an entity's groups in whatever order they need them,
// and the order of a call's arguments is the compiler's: of two bad numbers
// the one named is the first in the file.
void Entity::refuseFirstBadNumber(const Group& bad) const {
  for (const Group& group : groups) {
    // Compares addresses, not contents, so `bad` must be an element of this entity's own `groups`;
    // a copy would not stop the loop.
    if (&group == &bad) {
      break;
    }
    if (group.holdsItsKindOfNumber()) {
      continue;
    }
    // Called only to throw, with the result dropped. If 20 is asked for first and both 10 and 20
    // are bad, the error names 10 where it comes earlier.
    if (valueKindOf(group.code) == ValueKind::real) {
      group.real();
    } else {
      group.integer();
    }
  }
}

double Entity::real(int code, double fallback) const {
  const Group* group = find(code);
  if (!group) {
    return fallback;
  }
  try {
    return group->real();
  } catch (const DxfError&) {
    // An earlier bad number throws from here and replaces the error in hand; otherwise the call
    // returns and the original error goes on.
    refuseFirstBadNumber(*group);
    throw;
  }
}

long Entity::integer(int code, long fallback) const {
  const Group* group = find(code);
  if (!group) {
    return fallback;
  }
  try {
    return group->integer();
  } catch (const DxfError&) {
    refuseFirstBadNumber(*group);
    throw;
  }
}

std::string Entity::text(int code) const {
  const Group* group = find(code);
  return group ? group->trimmedValue() : std::string();
}

// Each axis falls back by itself: 10 and 20 without a 30 take z from `fallback`.
Vec3 Entity::point(int xCode, Vec3 fallback) const {
  return {real(xCode, fallback.x), real(xCode + 10, fallback.y),
          real(xCode + 20, fallback.z)};
}

Vec3 Entity::extrusion() const {
  return point(210, {0, 0, 1});
}

SectionSource::SectionSource(GroupReader& reader, std::string sectionName)
    : reader_(reader), sectionName_(std::move(sectionName)) {}

std::optional<Entity> SectionSource::next() {
  if (lookahead_) {
    std::optional<Entity> result = std::move(lookahead_);
    // A moved-from optional still counts as full, so without the reset the next call would return
    // an emptied entity.
    lookahead_.reset();
    return result;
  }
  if (finished_) {
    return std::nullopt;
  }
  std::optional<Group> start = reader_.next();
  // Stray groups before the first entity are passed over.
  while (start && start->code != 0) {
    start = reader_.next();
  }
  // A file cut short within an entity still yields that entity; this error comes at the following
  // call.
  if (!start) {
    throw errorAt(reader_.place(), "the file ends inside the " + sectionName_ +
                                       " section (cut short?)");
  }
  if (start->trimmedValue() == "ENDSEC") {
    finished_ = true;
    return std::nullopt;
  }
  Entity entity;
  entity.name = start->trimmedValue();
  entity.place = start->place;
  // Peeks so that the group 0 of the next entity, or of ENDSEC, stays in the reader for the next
  // call.
  while (const Group* group = reader_.peek()) {
    if (group->code == 0) {
      break;
    }
    entity.groups.push_back(*reader_.next());
  }
  return entity;
}

const Entity* SectionSource::peek() {
  if (!lookahead_) {
    // After ENDSEC this runs at each peek, but finished_ makes next return at once without reading
    // beyond the section.
    lookahead_ = next();
  }
  return lookahead_ ? &*lookahead_ : nullptr;
}

std::optional<Entity> VectorSource::next() {
  if (position_ == entities_.size()) {
    return std::nullopt;
  }
  return entities_[position_++];
}

const Entity* VectorSource::peek() {
  return position_ == entities_.size() ? nullptr : &entities_[position_];
}

}  // namespace dxfprep
