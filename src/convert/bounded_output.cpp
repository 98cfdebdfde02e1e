#include "convert/bounded_output.h"

#include "core/error.h"

namespace qb::convert {

class BoundedStream : public FileStream {
public:
    BoundedStream(BoundedOutput& owner, std::unique_ptr<FileStream> inner)
        : owner_(owner), inner_(std::move(inner)) {}
    void append(std::string_view bytes) override {
        owner_.guarded([&] {
            owner_.count(bytes.size());
            inner_->append(bytes);
        });
    }
    void close() override {
        owner_.guarded([&] { inner_->close(); });
    }

private:
    BoundedOutput& owner_;
    std::unique_ptr<FileStream> inner_;
};

BoundedOutput::BoundedOutput(SiteOutput& inner, uint64_t limit, std::string limitNote)
    : inner_(inner), limit_(limit), limitNote_(std::move(limitNote)) {}

void BoundedOutput::write(const std::string& path, std::string_view bytes) {
    guarded([&] {
        count(bytes.size());
        inner_.write(path, bytes);
    });
}

std::unique_ptr<FileStream> BoundedOutput::create(const std::string& path) {
    std::unique_ptr<FileStream> inner;
    guarded([&] { inner = inner_.create(path); });
    return std::make_unique<BoundedStream>(*this, std::move(inner));
}

void BoundedOutput::rethrowFailure() const {
    if (failure_) std::rethrow_exception(failure_);
}

template <typename Step>
void BoundedOutput::guarded(Step step) {
    rethrowFailure();
    try {
        step();
    } catch (...) {
        failure_ = std::current_exception();
        throw;
    }
}

void BoundedOutput::count(size_t bytes) {
    if (bytes > limit_ - written_)
        throw Error(ErrorCode::LimitExceeded, -1,
                    "the converted book would be larger than " + std::to_string(limit_) + " bytes" +
                        (limitNote_.empty() ? "" : "; " + limitNote_));
    written_ += bytes;
}

}  // namespace qb::convert
