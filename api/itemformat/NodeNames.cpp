/*
 * Defines the element names by which items are searched and written. FindChild compares them
 * exactly, case included, so a changed value would leave the elements of existing documents
 * unfound.
 */
#include "helvar/api/ItemFormat.h"

namespace Helvar {
namespace NODE {

const wxString MENU(L"menu");
const wxString ITEM(L"item");
const wxString TYPE(L"type");
const wxString NAME(L"name");
const wxString ICON(L"icon");
const wxString NORMAL(L"normal");
const wxString HOVER(L"hover");
const wxString PRESS(L"press");
const wxString ACTION(L"action");
const wxString COMMAND(L"command");
const wxString EXTRA(L"extra");
const wxString FOLDER(L"folder");
const wxString PATH(L"path");
const wxString PANEL(L"panel");
const wxString DESCRIP(L"descrip");
const wxString IMAGE(L"image");
const wxString NAMESPACE(L"namespace");
const wxString CLASS(L"class");

}  // namespace NODE
}  // namespace Helvar
