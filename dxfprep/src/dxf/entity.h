// An entity as read, its groups by code, and the sources entities come
// from: a section read as a stream, or a block held in memory.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "base/geometry.h"
#include "dxf/group_reader.h"

namespace dxfprep {

// One entity as read: the name from its group 0 and the groups up to the
// next group 0.
struct Entity {
  std::string name;
  InputPlace place;
  std::vector<Group> groups;

  const Group* find(int code) const;
  double real(int code, double fallback) const;
  long integer(int code, long fallback) const;
  std::string text(int code) const;
  Vec3 point(int xCode, Vec3 fallback = {}) const;  // xCode, +10, +20
  Vec3 extrusion() const;                           // 210, 220, 230

 private:
  // Throws for the first group before `bad` that does not hold the number
  // its code asks for; returns when there is none.
  void refuseFirstBadNumber(const Group& bad) const;
};

// Where entities come from: an ENTITIES section read as a stream, or a
// block definition held in memory.
class EntitySource {
 public:
  virtual ~EntitySource() = default;
  virtual std::optional<Entity> next() = 0;
  virtual const Entity* peek() = 0;
};

// Reads the entities of one section from the reader, up to its ENDSEC.
class SectionSource : public EntitySource {
 public:
  SectionSource(GroupReader& reader, std::string sectionName);
  std::optional<Entity> next() override;
  const Entity* peek() override;

 private:
  GroupReader& reader_;
  std::string sectionName_;
  std::optional<Entity> lookahead_;
  bool finished_ = false;
};

class VectorSource : public EntitySource {
 public:
  explicit VectorSource(const std::vector<Entity>& entities)
      : entities_(entities) {}
  std::optional<Entity> next() override;
  const Entity* peek() override;

 private:
  const std::vector<Entity>& entities_;
  size_t position_ = 0;
};

}  // namespace dxfprep
