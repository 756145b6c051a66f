#pragma once

#include <map>
#include <ostream>
#include <string>

namespace dxfprep {

enum class Outcome { kCopied, kConverted, kExploded, kApproximated, kLeftOut };

// Counts, per entity type, what became of the entities of the input, so that
// the user sees what the machine will not get.
class Report {
 public:
  void count(const std::string& type, Outcome outcome, long segments = 0);
  // An approximation of an entity of the type met `met`, coarser than the
  // `asked` tolerance, which its coordinates cannot carry.
  void toleranceRaised(const std::string& type, double asked, double met);
  void print(std::ostream& out, const std::string& program) const;
  long total(Outcome outcome) const;

 private:
  struct Counts {
    long copied = 0;
    long converted = 0;
    long exploded = 0;
    long approximated = 0;
    long segments = 0;
    long leftOut = 0;
    long raised = 0;  // approximations with the tolerance raised
    double asked = 0;
    double coarsest = 0;  // the largest tolerance met instead
  };
  std::map<std::string, Counts> byType_;
};

}  // namespace dxfprep
