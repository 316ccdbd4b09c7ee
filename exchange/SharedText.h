// A text that its copies share instead of duplicating: the font of a text
// entity is the font in force when it was read, and many thousands of texts
// may carry the same one.
#pragma once

#include <concepts>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

class SharedText {
 public:
  SharedText() = default;
  SharedText(std::u16string_view text)  // NOLINT: reads like the string it holds
      : text_(text.empty() ? nullptr : std::make_shared<const std::u16string>(text)) {}
  SharedText(const std::u16string& text) : SharedText(std::u16string_view(text)) {}  // NOLINT
  SharedText(const char16_t* text) : SharedText(std::u16string_view(text)) {}        // NOLINT

  const std::u16string& str() const { return text_ ? *text_ : Empty(); }
  operator const std::u16string&() const { return str(); }  // NOLINT
  operator std::u16string_view() const { return str(); }    // NOLINT
  bool empty() const { return str().empty(); }
  std::size_t size() const { return str().size(); }

  // Either way round: the language also tries each with its sides swapped.
  bool operator==(const SharedText& b) const { return text_ == b.text_ || str() == b.str(); }
  template <class T>
  requires(std::convertible_to<const T&, std::u16string_view> && !std::same_as<T, SharedText>) bool
  operator==(const T& b) const {
    return std::u16string_view(str()) == std::u16string_view(b);
  }

 private:
  static const std::u16string& Empty() {
    static const std::u16string empty;
    return empty;
  }
  std::shared_ptr<const std::u16string> text_;
};
