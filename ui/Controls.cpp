/*
 * Holds the behaviour of the controls without any window: docking, selection, text and closing
 * work on plain fields, and Changed tells the peer, if there is one, about the new state. User
 * actions such as a click, a list selection or a tab choice first end the edits on the whole form,
 * then take effect and call the handler. Realign and SetBounds call each other, so a new size
 * travels down the tree.
 */
#include "ui/Controls.h"

#include <algorithm>

namespace ui {

// Children keep the order in which they were created, and Realign docks them in that order.
Control::Control(Control* p, Align a) : align(a), parent(p) {
  if (parent) parent->children.push_back(this);
}

void Control::SetBounds(int l, int t, int w, int h) {
  left = l, top = t, width = w, height = h;
  Realign();
  Changed();
}

// Each docked child takes its strip from the rectangle that is left. In a 400 by 300 area, a top
// child 30 high and a bottom one 20 high leave the client child 0, 30, 400, 250.
void Control::Realign() {
  const Form* form = dynamic_cast<const Form*>(this);
  int x = 0, y = 0, w = form ? form->clientWidth : width, h = form ? form->clientHeight : height;
  Control* client = nullptr;
  for (Control* c : children) {
    if (!c->visible) continue;
    if (c->align == Align::Top) {
      c->SetBounds(x, y, w, c->height);
      y += c->height;
      h -= c->height;
    } else if (c->align == Align::Bottom) {
      c->SetBounds(x, y + h - c->height, w, c->height);
      h -= c->height;
    } else if (c->align == Align::Client) {
      // Placed after the loop, since docked children that come later still shrink the space; of
      // several client children the last visible one is placed.
      client = c;
    }
  }
  if (client) client->SetBounds(x, y, w, h < 0 ? 0 : h);
}

void Control::EndEditing() {
  for (Control* c : children) c->EndEditing();
}

Form* Control::OwningForm() {
  Control* c = this;
  while (c->parent) c = c->parent;
  return dynamic_cast<Form*>(c);
}

namespace {

// What the user does next takes effect on a grid as the user sees it.
void EndEditsOnForm(Control& c) {
  if (Form* form = c.OwningForm()) form->EndEditing();
}

}  // namespace

void Button::Click() {
  EndEditsOnForm(*this);
  if (onClick) onClick();
}

void Control::Changed() {
  if (peer) peer->StateChanged();
}

Colour Control::EffectiveColour() const {
  for (const Control* c = this; c; c = c->parent)
    if (c->colour >= 0) return c->colour;
  return 0xF0F0F0;
}

void Edit::SetText(std::u16string value) {
  text = std::move(value);
  Changed();
}

void Edit::UserTypes(std::u16string value) {
  if (maxLength > 0 && static_cast<int>(value.size()) > maxLength)
    value.resize(static_cast<std::size_t>(maxLength));
  SetText(std::move(value));
}

void ListBox::Clear() {
  items.clear();
  ++itemsVersion;
  itemIndex = -1;
  Changed();
}

void ListBox::Add(std::u16string item) {
  items.push_back(std::move(item));
  ++itemsVersion;
  Changed();
}

void ListBox::SetItems(std::vector<std::u16string> newItems) {
  items = std::move(newItems);
  ++itemsVersion;
  itemIndex = -1;
  Changed();
}

void ListBox::SetHorizontalExtent(int pixels) {
  horizontalExtent = pixels;
  Changed();
}

void ListBox::Select(int index) {
  EndEditsOnForm(*this);
  itemIndex = index >= 0 && index < static_cast<int>(items.size()) ? index : -1;
  if (onClick) onClick();
}

int ListBox::KeyTarget(GridKey key, int rowsPerPage) const {
  const int last = static_cast<int>(items.size()) - 1;
  if (last < 0) return -1;
  const int from = itemIndex;
  const int page = std::max(rowsPerPage, 1) - 1;  // a page keeps one row in sight
  switch (key) {
    case GridKey::Up:
      return std::max(from - 1, 0);
    case GridKey::Down:
      return from < 0 ? 0 : std::min(from + 1, last);
    case GridKey::PageUp:
      return std::max(from - page, 0);
    case GridKey::PageDown:
      return std::min(std::max(from, 0) + page, last);
    case GridKey::Home:
      return 0;
    case GridKey::End:
      return last;
    default:
      return -1;
  }
}

TabSheet* PageControl::AddPage(std::u16string pageCaption) {
  auto* page = new TabSheet(this, Align::None);
  page->caption = std::move(pageCaption);
  pages.push_back(page);
  return page;
}

PageControl::~PageControl() {
  // Pages made by AddPage belong to this control; children holds the same pointers without owning
  // them.
  for (TabSheet* page : pages) delete page;
}

// Hidden pages are sized too, so that a page already fits when it is selected.
void PageControl::Realign() {
  for (TabSheet* page : pages)
    page->SetBounds(4, tabHeight, std::max(0, width - 8), std::max(0, height - tabHeight - 4));
}

void PageControl::SetActivePage(int index) {
  if (index < 0 || index >= static_cast<int>(pages.size())) return;
  activePage = index;
  for (int k = 0; k < static_cast<int>(pages.size()); ++k) pages[k]->visible = k == index;
  Changed();
}

void PageControl::UserSelects(int index) {
  EndEditsOnForm(*this);
  SetActivePage(index);
  if (onChange) onChange();
}

void Form::Close() {
  if (closed) return;
  EndEditing();
  // Set before the handler runs, so that a Close called from it returns at once instead of raising
  // the event again.
  closed = true;
  if (onClose) onClose();
  Changed();
}

}  // namespace ui
