// tolvar-rects TITLE
// Prints where the controls of the top-level window titled TITLE are on the
// screen, so that a test clicks a control, a list item or a grid cell where
// it is drawn, whatever the font: one line each,
//   window L T R B              the window's client area
//   control CLASS L T R B TEXT  each visible control's client area
//   item N L T R B              each list box item shown
//   cell C R L T R B            each cell of a grid of ours
// in screen pixels, right and bottom exclusive. Exit 1 when no such window.
#include <string>
#include <vector>

#include "platform/Console.h"
#include "platform/win32/Win32Headers.h"
#include "platform/win32/Win32Text.h"
#include "support/cli/ToolArguments.h"
#include "ui/win32/Win32Grid.h"

namespace {

using platform::win32::FromWide;

constexpr std::u16string_view kProgram = u"tolvar-rects";
constexpr std::u16string_view kUsage =
    u"usage: tolvar-rects [--] TITLE\n"
    u"  Prints where the controls, list items and grid cells of the top-level\n"
    u"  window titled TITLE are drawn, in screen pixels, one line each.\n";

const tools::ToolCommandLine kCommandLine(kProgram, kUsage, {});
using platform::win32::WindowText;

std::u16string Numbers(std::initializer_list<long> values) {
  std::u16string out;
  for (long v : values) {
    const std::string text = std::to_string(v);
    out += u' ';
    out.append(text.begin(), text.end());
  }
  return out;
}

// A client rectangle in screen pixels.
RECT OnScreen(HWND window, RECT r) {
  POINT a{r.left, r.top}, b{r.right, r.bottom};
  ClientToScreen(window, &a);
  ClientToScreen(window, &b);
  return RECT{a.x, a.y, b.x, b.y};
}

std::u16string Rect(const RECT& r) {
  return Numbers({r.left, r.top, r.right, r.bottom});
}

void ListItems(HWND list, std::u16string& out) {
  const LRESULT count = SendMessageW(list, LB_GETCOUNT, 0, 0);
  const LRESULT top = SendMessageW(list, LB_GETTOPINDEX, 0, 0);
  const LRESULT height = SendMessageW(list, LB_GETITEMHEIGHT, 0, 0);
  RECT client;
  GetClientRect(list, &client);
  if (count <= 0 || height <= 0) return;
  for (LRESULT k = top; k < count; ++k) {
    const long y = static_cast<long>((k - top) * height);
    if (y >= client.bottom) break;
    out += u"item" + Numbers({static_cast<long>(k)}) +
           Rect(OnScreen(list, RECT{0, y, client.right, y + static_cast<long>(height)})) + u"\n";
  }
}

void GridCells(HWND grid, std::u16string& out) {
  static const UINT message = RegisterWindowMessageW(ui::win32::kGridCellRectMessage);
  for (int row = 0; row < 200; ++row) {
    for (int col = 0; col < 16; ++col) {
      const auto packed =
          static_cast<std::uint64_t>(SendMessageW(grid, message, MAKEWPARAM(col, row), 0));
      if (packed == 0) {
        if (col == 0) return;
        break;
      }
      auto field = [&](int shift) {
        return static_cast<long>(static_cast<std::int16_t>(packed >> shift));
      };
      const RECT r{field(0), field(16), field(32), field(48)};
      out += u"cell" + Numbers({col, row}) + Rect(OnScreen(grid, r)) + u"\n";
    }
  }
}

int Run(const std::vector<std::u16string>& args) {
  tools::ParsedArguments p;
  int exit = 0;
  if (!kCommandLine.Accept(args, 1, 1, p, exit)) return exit;
  const std::u16string& title = p.Operands()[0];
  HWND window = FindWindowW(nullptr, platform::win32::Wide(title));
  if (!window) {
    platform::WriteError(u"tolvar-rects: no window titled " + title + u"\n");
    return 1;
  }
  std::u16string out;
  RECT client;
  GetClientRect(window, &client);
  out += u"window" + Rect(OnScreen(window, client)) + u"\n";
  std::vector<HWND> children;
  EnumChildWindows(
      window,
      [](HWND child, LPARAM list) {
        reinterpret_cast<std::vector<HWND>*>(list)->push_back(child);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&children));
  for (HWND child : children) {
    if (!IsWindowVisible(child)) continue;
    wchar_t name[64];
    const int n = GetClassNameW(child, name, 64);
    const std::u16string kind = FromWide(name, n > 0 ? static_cast<std::size_t>(n) : 0);
    GetClientRect(child, &client);
    out += u"control " + kind + Rect(OnScreen(child, client)) + u" " + WindowText(child) + u"\n";
    if (kind == u"ListBox" || kind == u"LISTBOX") ListItems(child, out);
    if (kind == FromWide(ui::win32::kGridClass, wcslen(ui::win32::kGridClass)))
      GridCells(child, out);
  }
  return platform::WriteOut(out) && platform::OutputComplete() ? 0 : 1;
}

}  // namespace

int main() {
  return tools::RunTool(kProgram, Run, 0, nullptr);
}
