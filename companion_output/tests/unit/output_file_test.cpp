// Where the bytes of an output go: new files, replaced files, links, FIFOs,
// and the names that are refused before anything is written.
#include "companion_output/output_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <thread>

#include "test_kit/scratch_folder.h"

namespace {

using companion::FileIdentity;
using companion::identityOfPath;
using companion::OutputError;
using companion::OutputFile;

// Differs from the "a drawing made earlier" text that tests put in existing files, so reading it
// back proves that the new output arrived.
const std::string bytes = "  0\nLINE\n 10\n1\n 20\n2\n";

// Takes an output through its whole life: opened, written, committed. An OutputError at any of the
// three steps leaves this function and fails the calling test.
void writeOutput(const fs::path& name,
                 std::optional<FileIdentity> input = std::nullopt) {
  OutputFile output(name.string(), input);
  output.stream() << bytes;
  output.commit();
}

// The message of the OutputError that opening `name` throws; empty if none.
std::string refusal(const fs::path& name, std::optional<FileIdentity> input) {
  // Only the constructor runs here. When it does not throw, the output goes out of scope
  // uncommitted, and the empty string returned then fails the caller's comparison with the
  // expected message.
  try {
    OutputFile output(name.string(), input);
  } catch (const OutputError& error) {
    return error.what();
  }
  return "";
}

TEST(OutputFile, NewFileGetsTheUsualModeLessTheUmask) {
  struct Case {
    mode_t umask;
    mode_t expected;
  };
  // A new file starts from 0666 and loses the umask's bits: 0666 without 022 is 0644, without 077
  // it is 0600, and umask 0 shows the starting mode itself.
  for (Case c : {Case{022, 0644}, Case{077, 0600}, Case{0, 0666}}) {
    SCOPED_TRACE(c.umask);
    fs::path folder = scratchFolder();
    // The umask belongs to the whole process, so it is changed only around the write, after the
    // scratch folder has been made, and put back before anything is checked.
    mode_t saved = umask(c.umask);
    writeOutput(folder / "out.dxf");
    umask(saved);
    EXPECT_EQ(readBytes(folder / "out.dxf"), bytes);
    EXPECT_EQ(permissionBits(folder / "out.dxf"), c.expected);
    EXPECT_EQ(namesIn(folder), std::vector<std::string>{"out.dxf"});
  }
}

TEST(OutputFile, ReplacedFileKeepsItsPermissionBits) {
  // None of these is 0644, what a new file gets under umask 022, so a mode that was not carried
  // over shows. 0444 also covers an existing file that its owner may not open for writing.
  for (mode_t mode : {0444, 0640, 0755, 0600}) {
    SCOPED_TRACE(mode);
    fs::path folder = scratchFolder();
    writeBytes(folder / "out.dxf", "a drawing made earlier\n");
    // chmod ignores the umask, so the file has exactly these bits before it is replaced.
    chmod((folder / "out.dxf").c_str(), mode);
    writeOutput(folder / "out.dxf");
    EXPECT_EQ(readBytes(folder / "out.dxf"), bytes);
    EXPECT_EQ(permissionBits(folder / "out.dxf"), mode);
    EXPECT_EQ(namesIn(folder), std::vector<std::string>{"out.dxf"});
  }
}

// The link stays as it was; what it points at gets the bytes.
TEST(OutputFile, SymlinkIsFollowedToItsTarget) {
  struct Case {
    const char* name;
    std::vector<std::pair<std::string, std::string>> links;  // link, target
    std::string target;  // relative to the scratch folder
  };
  // Relative targets count from the link's own folder: "../real.dxf" in links/ means real.dxf in
  // the scratch folder, whereas counted from the scratch folder it would lie outside it.
  const Case cases[] = {
      {"beside", {{"out.dxf", "real.dxf"}}, "real.dxf"},
      {"into a folder", {{"out.dxf", "parts/real.dxf"}}, "parts/real.dxf"},
      {"out of a folder", {{"links/out.dxf", "../real.dxf"}}, "real.dxf"},
      {"chain",
       {{"out.dxf", "next.dxf"}, {"next.dxf", "parts/real.dxf"}},
       "parts/real.dxf"},
  };
  for (const Case& c : cases) {
    // With a dangling link the output must create the file the link points at, not replace the
    // link.
    for (bool targetExists : {true, false}) {
      SCOPED_TRACE(std::string(c.name) + (targetExists ? "" : ", dangling"));
      fs::path folder = scratchFolder();
      // Both folders exist in each case, so that a dangling link lacks only its file and never the
      // folder to write in.
      fs::create_directories(folder / "parts");
      fs::create_directories(folder / "links");
      if (targetExists) {
        writeBytes(folder / c.target, "a drawing made earlier\n");
      }
      for (const auto& [link, target] : c.links) {
        fs::create_symlink(target, folder / link);
      }
      // The first link is the one opened; in the chain it leads to the file only through the
      // second.
      writeOutput(folder / c.links.front().first);
      EXPECT_EQ(readBytes(folder / c.target), bytes);
      for (const auto& [link, target] : c.links) {
        // An assertion, because read_symlink below throws on anything that is not a link.
        ASSERT_TRUE(fs::is_symlink(folder / link)) << link;
        EXPECT_EQ(fs::read_symlink(folder / link), target);
      }
      // Links to files count as files here, so the chain case expects 3: two links and the target.
      // A temporary file left in any of the folders would make it one more.
      size_t files = 0;
      for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        files += entry.is_directory() ? 0 : 1;
      }
      EXPECT_EQ(files, c.links.size() + 1) << "a file was left behind";
    }
  }
}

TEST(OutputFile, AbsoluteSymlinkIsFollowed) {
  fs::path folder = scratchFolder();
  fs::create_directories(folder / "parts");
  // An absolute target must be taken as it is, not joined to the folder of the link.
  fs::create_symlink(fs::absolute(folder / "parts/real.dxf"),
                     folder / "out.dxf");
  writeOutput(folder / "out.dxf");
  EXPECT_EQ(readBytes(folder / "parts/real.dxf"), bytes);
  EXPECT_TRUE(fs::is_symlink(folder / "out.dxf"));
}

TEST(OutputFile, TemporaryFileSitsBesideTheTargetUntilCommit) {
  fs::path folder = scratchFolder();
  fs::create_directories(folder / "links");
  fs::create_directories(folder / "parts");
  fs::create_symlink("../parts/real.dxf", folder / "links/out.dxf");
  OutputFile output((folder / "links/out.dxf").string(), std::nullopt);
  output.stream() << bytes;
  // The folder of the link gains nothing; the temporary file is in the folder of the file it will
  // become.
  EXPECT_EQ(namesIn(folder / "links"), std::vector<std::string>{"out.dxf"});
  std::vector<std::string> beside = namesIn(folder / "parts");
  ASSERT_EQ(beside.size(), 1u);
  // Only the start is compared, since the name ends in characters that vary. The size assertion
  // above keeps beside[0] within the vector.
  EXPECT_TRUE(beside[0].starts_with("real.dxf.tmp")) << beside[0];
  output.commit();
  EXPECT_EQ(namesIn(folder / "parts"), std::vector<std::string>{"real.dxf"});
}

TEST(OutputFile, FifoIsWrittenInPlace) {
  fs::path folder = scratchFolder();
  fs::path fifo = folder / "out.fifo";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  std::string received;
  // Opening a FIFO waits for its other end, so the reader needs a thread of its own; on one
  // thread, reader and writer would wait for each other forever.
  std::thread reader([&] { received = readBytes(fifo); });
  writeOutput(fifo);
  // The join must come before `received` is looked at: until then the reader may still be filling
  // it.
  reader.join();
  EXPECT_EQ(received, bytes);
  // Had a finished temporary file been moved over the name, a regular file would be here instead.
  EXPECT_TRUE(fs::is_fifo(fifo));
  EXPECT_EQ(namesIn(folder), std::vector<std::string>{"out.fifo"});
}

TEST(OutputFile, FolderIsRefused) {
  fs::path folder = scratchFolder();
  fs::create_directories(folder / "parts");
  fs::create_symlink("parts", folder / "link");
  // "link" reaches a folder through a symlink. "missing/" names nothing that exists, but its final
  // slash leaves no file name, hence the system's own wording for that case.
  for (std::string name : {"parts", "parts/", "link", "missing/"}) {
    SCOPED_TRACE(name);
    std::string path = (folder / name).string();
    std::string expected =
        "cannot write '" + path +
        "': " + (name == "missing/" ? "Is a directory" : "it is a folder");
    EXPECT_EQ(refusal(path, std::nullopt), expected);
    EXPECT_TRUE(fs::is_empty(folder / "parts"));
  }
}

// However the name reaches the input, the input is never written.
TEST(OutputFile, InputIsRefused) {
  fs::path folder = scratchFolder();
  writeBytes(folder / "in.dxf", "the input\n");
  fs::create_symlink("in.dxf", folder / "link.dxf");
  // A hard link is the same file under another name with no link to follow, so comparing paths
  // cannot find it; the file's identity can.
  fs::create_hard_link(folder / "in.dxf", folder / "hard.dxf");
  fs::create_directories(folder / "sub");
  std::optional<FileIdentity> input = identityOfPath(folder / "in.dxf");
  for (std::string name :
       {"in.dxf", "link.dxf", "hard.dxf", "sub/../in.dxf", "./in.dxf"}) {
    SCOPED_TRACE(name);
    std::string path = (folder / name).string();
    EXPECT_EQ(refusal(path, input),
              "cannot write '" + path + "': it is the input");
    EXPECT_EQ(readBytes(folder / "in.dxf"), "the input\n");
  }
  EXPECT_EQ(namesIn(folder), (std::vector<std::string>{"hard.dxf", "in.dxf",
                                                       "link.dxf", "sub"}));
}

// Nobody reads this FIFO, so an open for writing that waits for a reader would hang the test: the
// refusal has to come first.
TEST(OutputFile, InputFifoIsRefusedAsOutput) {
  fs::path folder = scratchFolder();
  fs::path fifo = folder / "drawing.fifo";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  EXPECT_EQ(refusal(fifo, identityOfPath(fifo)),
            "cannot write '" + fifo.string() + "': it is the input");
}

// NAME_MAX is 255: the temporary name must fit as well as the final one.
TEST(OutputFile, LongestNamesAreWritten) {
  // ".tmp" and six characters add 10 bytes, making 264 and 265, so for both lengths the temporary
  // name keeps only the first 245 bytes of the final one.
  for (size_t length : {254u, 255u}) {
    SCOPED_TRACE(length);
    fs::path folder = scratchFolder();
    std::string name = std::string(length - 4, 'p') + ".dxf";
    writeOutput(folder / name);
    EXPECT_EQ(readBytes(folder / name), bytes);
    EXPECT_EQ(namesIn(folder), std::vector<std::string>{name});
  }
}

TEST(OutputFile, AbandonedOutputLeavesTheExistingFile) {
  fs::path folder = scratchFolder();
  writeBytes(folder / "out.dxf", "a drawing made earlier\n");
  {
    OutputFile output((folder / "out.dxf").string(), std::nullopt);
    output.stream() << bytes;
    // The earlier drawing and the temporary file.
    EXPECT_EQ(namesIn(folder).size(), 2u);
    output.abandon();
    // Checked while the output still exists: abandon itself removes the temporary file, without
    // waiting for the destructor, which runs afterwards on an output already given up.
    EXPECT_EQ(namesIn(folder), std::vector<std::string>{"out.dxf"});
  }
  {
    OutputFile output((folder / "out.dxf").string(), std::nullopt);
    output.stream() << bytes;
  }  // the destructor abandons what was not committed
  EXPECT_EQ(readBytes(folder / "out.dxf"), "a drawing made earlier\n");
  EXPECT_EQ(namesIn(folder), std::vector<std::string>{"out.dxf"});
}

// The folder is the trouble, not the file: the message names the folder.
TEST(OutputFile, MissingFolderIsNamed) {
  fs::path folder = scratchFolder();
  std::string path = (folder / "missing/out.dxf").string();
  EXPECT_EQ(refusal(path, std::nullopt), "cannot write in folder '" +
                                             (folder / "missing").string() +
                                             "': No such file or directory");
}

TEST(OutputFile, FolderThatCannotBeWrittenIsNamed) {
  fs::path folder = scratchFolder() / "out";
  fs::create_directory(folder);
  chmod(folder.c_str(), 0555);
  // Root may create files whatever the mode says, so a trial file finds out whether the refusal
  // can be expected at all.
  int probe = open((folder / "probe").c_str(), O_WRONLY | O_CREAT, 0666);
  if (probe >= 0) {
    close(probe);
    chmod(folder.c_str(), 0755);
    GTEST_SKIP() << "the folder's mode is not enforced (run as root)";
  }
  std::string message = refusal(folder / "part.dxf", std::nullopt);
  // The mode is put back before the expectations, so the folder is writable again whatever they
  // find.
  chmod(folder.c_str(), 0755);
  EXPECT_EQ(message, "cannot write in folder '" + folder.string() +
                         "': Permission denied");
  EXPECT_TRUE(fs::is_empty(folder));
}

}  // namespace
