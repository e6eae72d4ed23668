#pragma once
// Where the tool's results go: standard output, with every write checked, or
// a file that is replaced only by a complete new version.

#include <streambuf>
#include <string>
#include <vector>

namespace noctiva::tools {

// A stream buffer on a file descriptor that keeps the error of the first
// failed write; after it nothing more is written, and sync() fails.
class DescriptorBuffer : public std::streambuf {
  public:
    explicit DescriptorBuffer(int fd);
    ~DescriptorBuffer() override;
    DescriptorBuffer(const DescriptorBuffer&) = delete;
    DescriptorBuffer& operator=(const DescriptorBuffer&) = delete;

    // errno of the first failed write, 0 while every write went through.
    int error() const { return error_; }

  protected:
    int_type overflow(int_type c) override;
    std::streamsize xsputn(const char* s, std::streamsize n) override;
    int sync() override;

  private:
    bool Drain();
    bool WriteAll(const char* data, size_t size);

    int fd_;
    int error_ = 0;
    std::vector<char> buffer_;
};

// Gives each of the standard descriptors 0, 1 and 2 that is closed a
// descriptor on /dev/null open for reading only. A write to it fails as it
// would on the closed one, and no file the program opens later can take its
// number and receive what was meant for standard output.
void ReserveStandardDescriptors();

// Writes text to the file at path. A regular file, or a name where nothing
// is yet, is replaced only by a complete new version: a temporary file beside
// it is written, synced and renamed over it, keeping the old file's mode; a
// symbolic link is followed and its target replaced. Anything else that is
// there (a device, a pipe) is written in place. On failure throws
// std::runtime_error "cannot write 'path': reason"; a regular file is then
// left as it was and no temporary file stays behind.
void WriteOutputFile(const std::string& path, const std::string& text);

}  // namespace noctiva::tools
