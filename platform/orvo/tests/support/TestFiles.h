#pragma once

#include <string>
#include <vector>

namespace OrvoTest {

// A fresh folder under the test's temporary folder, removed with the object.
class TemporaryFolder {
public:
    TemporaryFolder();
    ~TemporaryFolder();
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    const std::string& path() const { return m_path; }
    std::string file(const std::string& name) const { return m_path + "/" + name; }

private:
    std::string m_path;
};

std::vector<unsigned char> readBytes(const std::string& path);
void writeBytes(const std::string& path, const std::vector<unsigned char>& bytes);
bool fileExists(const std::string& path);

struct ProgramResult {
    int exitCode = -1;
    std::string output; // standard output
};

// Runs a program (searched in PATH) with arguments, no shell involved.
ProgramResult runProgram(const std::vector<std::string>& arguments);
// Whether a program is found in PATH.
bool hasProgram(const std::string& name);

} // namespace OrvoTest
