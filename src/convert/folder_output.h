#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "convert/site_output.h"

// A site written as files of a folder, so that nobody else can steer what is written: the
// files go into a private folder made beside the target (mode 0700, in the same parent),
// each created afresh and never through a link, and the folder is moved into place at the
// end. A parent that other users may write to is refused, unless it has the sticky bit
// and the target, when there is one, is ours: there, another user could swap a name for a
// link while the site is written or moved.
namespace qb::convert {

class FolderOutput : public SiteOutput {
public:
    // Makes the private folder (and the target's parent when it is missing); throws Error
    // when the parent is not safe or the folder cannot be made. With `replace`, whatever
    // stands at `target` is replaced by finish(); without it, `target` must be missing or
    // an empty folder.
    explicit FolderOutput(const std::filesystem::path& target, bool replace = false);
    // Removes the private folder when finish() was not reached: no partial site is left.
    ~FolderOutput() override;
    FolderOutput(const FolderOutput&) = delete;
    FolderOutput& operator=(const FolderOutput&) = delete;

    // Paths are relative and made by the converter from safe names; both throw Error when
    // a file cannot be written, or was already written.
    void write(const std::string& path, std::string_view bytes) override;
    std::unique_ptr<FileStream> create(const std::string& path) override;

    // Gives the site the folder mode the user's umask allows and moves it into place. What
    // it replaces is moved aside first and then removed without following any link in it.
    // Throws Error when the site cannot be put in place (then the target is as it was).
    void finish();

private:
    std::filesystem::path target_;
    bool replace_;
    int parent_ = -1;
    std::string private_;  // the private folder's name in the parent; empty once moved
    int folder_ = -1;

    void release() noexcept;
    void refuseUnsafeParent() const;
    void refuseBusyTarget() const;
    // The folder that holds `path`, made where missing; the caller closes it unless it is
    // folder_.
    int holderOf(const std::string& path, std::string& name) const;
    [[noreturn]] void fail(const std::string& what, int error) const;
};

}  // namespace qb::convert
