#pragma once

#include <memory>
#include <ostream>
#include <string>
#include <string_view>

namespace brimvale {

// A text that never changes after it is made, shared by every copy: copying one copies a
// pointer, not the characters. A clipboard text of megabytes is so held once, however many
// lists (the history, the view model's mirror of it) hold the entry.
//
// Copies may travel between threads; the text they point to is never written.
class SharedText {
public:
    SharedText() : text_(nothing()) {}
    SharedText(std::string text) : text_(std::make_shared<const std::string>(std::move(text))) {}
    SharedText(const char* text) : SharedText(std::string(text)) {}
    explicit SharedText(std::string_view text) : SharedText(std::string(text)) {}

    const std::string& str() const { return *text_; }
    operator const std::string&() const { return *text_; }
    operator std::string_view() const { return *text_; }
    std::size_t size() const { return text_->size(); }
    bool empty() const { return text_->empty(); }
    // True when both share one text, as copies of one another do.
    bool sharesWith(const SharedText& other) const { return text_ == other.text_; }

    friend bool operator==(const SharedText& a, const SharedText& b)
    {
        return a.text_ == b.text_ || *a.text_ == *b.text_;
    }
    friend bool operator==(const SharedText& a, const std::string& b) { return *a.text_ == b; }
    friend bool operator==(const SharedText& a, std::string_view b) { return *a.text_ == b; }
    friend bool operator==(const SharedText& a, const char* b) { return *a.text_ == b; }
    friend std::ostream& operator<<(std::ostream& out, const SharedText& text) { return out << *text.text_; }

private:
    static const std::shared_ptr<const std::string>& nothing()
    {
        static const auto text = std::make_shared<const std::string>();
        return text;
    }

    std::shared_ptr<const std::string> text_;
};

} // namespace brimvale
