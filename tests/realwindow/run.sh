#!/usr/bin/env bash
# Uses Тарвело as a person would, in a real window on the xcb platform of a private Xvfb
# server, with xdotool for the mouse and keyboard:
#   - filters the list by a part-number fragment typed into the filter edit after Alt+F and
#     Alt+A, which type nothing, copies the request's reply line through the grid's context menu
#     and reads the X clipboard;
#   - adds a request through the editor, with a price and a date typed as a user may, and
#     finds it in db as meant;
#   - exports the listed requests through Файл → Экспорт списка… and reads the CSV file, then
#     copies the reply line with Ctrl+C in the grid, which has the focus again;
#   - quits through Файл → Выход and finds the settings written to sessions_fm.
# The data directory is made by scripts/new-db, which must then refuse to make it again.
#
#   tests/realwindow/run.sh PROGRAM LOCALE      e.g. build/bin/tarvelo ru_RU.UTF-8
set -euo pipefail

if (($# != 2)); then
    echo "usage: tests/realwindow/run.sh PROGRAM LOCALE" >&2
    exit 2
fi
program="$(readlink -f "$1")"
locale=$2
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"

x11_who="realwindow($locale)"
# shellcheck source=SCRIPTDIR/../../scripts/lib/x11.sh
source "$root/scripts/lib/x11.sh"

for tool in Xvfb xdotool xclip xprop sqlite3; do
    command -v "$tool" >/dev/null || x11_fail "$tool is missing (scripts/setup installs it)"
done
[[ -x "$program" ]] || x11_fail "no program at $1"

tmp="$(mktemp -d)"
cleanup()
{
    x11_stop
    rm -rf "$tmp"
}
trap cleanup EXIT
# Qt wants a private runtime directory; it is not the user's session here.
export XDG_RUNTIME_DIR="$tmp/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"

data="$tmp/data"
db="$data/db"
sql()
{
    sqlite3 -bail "$db" "$@"
}

# --- The data directory: three requests with the status "Ищу" (0), which the list shows at
# start. The one to find comes first: the list starts on its last row, so a filter that did not
# apply would copy another request.
"$root/scripts/new-db" "$data" >/dev/null
sql <<'SQL'
INSERT INTO T1 (Art, ArtInd, Name, NameInd, Who, WhoInd, Gde, GdeInd, Valuta, PriceZ, PriceP,
                Srok, DateP, DateZ, Flag1)
VALUES ('GX-1500', 'gx-1500', 'Фильтр воздушный', 'фильтр воздушный', 'ООО «Ромашка»',
        'ооо «ромашка»', 'АвтоЛидер', 'автолидер', 'руб.', 1200, 1500, '5-10 дней',
        '2025-03-01', '2025-03-02', 0),
       ('GX-2500', 'gx-2500', 'Фильтр масляный', 'фильтр масляный', 'ИП Петров',
        'ип петров', 'АвтоЛидер', 'автолидер', 'руб.', 300, 390, 'в наличии',
        '2025-03-03', '2025-03-04', 0),
       ('AB-1500', 'ab-1500', 'Ремень приводной', 'ремень приводной', 'ИП Петров',
        'ип петров', 'ТракЗапчасть', 'тракзапчасть', 'EUR', 20, 26, '2 недели',
        '2025-03-05', '2025-03-06', 0);
SQL
if "$root/scripts/new-db" "$data" 2>/dev/null; then
    x11_fail "scripts/new-db made a db where one already was"
fi
[[ "$(sql 'SELECT count(*) FROM T1')" == 3 ]] ||
    x11_fail "scripts/new-db changed the existing db"

# The part-number fragment typed into the filter, in another case than the part number: only
# GX-1500 contains it (GX-2500 shares "GX-", AB-1500 shares "1500").
fragment="X-15"
# The reply line of GX-1500, as Копировать Партномер|Наименование|Цену|Сроки writes it; a whole
# price shows without a decimal separator in every locale.
expected_copy=" GX-1500 |  Фильтр воздушный | Цена: 1500 руб. | Срок поставки: 5-10 дней"
new_art="NEW-42/b"
new_name="Test part 42"
# A price typed with the other locale's separator or with digit groups, and a date typed short:
# each must be stored as the number and the day the user meant.
case $locale in
    ru_*) typed_price="15.75" typed_date="5.3.11" stored_price=15.75 ;;
    *) typed_price="1,234.56" typed_date="3/5/11" stored_price=1234.56 ;;
esac
# GX-1500 as the export writes it: the columns the grid shows (not the hidden status), the
# locale's dates, and ";" between the fields where the decimal separator is a comma.
case $locale in
    ru_*) exported_row="GX-1500;Фильтр воздушный;1500;1200;руб.;ООО «Ромашка»;АвтоЛидер;01.03.2025;02.03.2025" ;;
    *) exported_row="GX-1500,Фильтр воздушный,1500,1200,руб.,ООО «Ромашка»,АвтоЛидер,3/1/2025,3/2/2025" ;;
esac

x11_start_xvfb 1280x1024 "$tmp"
x11_start_program "$program" "$data" "$locale"

main="$(x11_wait_window "Тарвело  0.0.5a" 30)"
x11_geometry "$main"
# The icon the desktop shows for the window, in its sizes, from the program's own resources.
[[ "$(xprop -id "$main" _NET_WM_ICON)" == *"Icon (16 x 16)"* ]] || x11_fail "the window has no icon"
# There is no window manager: give the window the keyboard focus directly.
x11_focus "$main"

# --- Filter and copy. The part-number filter edit sits at 16..216, 19..40 in the 86 px panel
# at the bottom of the window, inside the page's 2 px frame.
xdotool mousemove --window "$main" 116 $((x11_height - 88 + 30)) click 1
# Alt+F and Alt+A are no shortcuts on this Latin keymap: they must type nothing into the filter,
# or the filter would match no request and the copy below would find another text.
xdotool key alt+f alt+a
xdotool type --delay 30 "$fragment"
# Right click in the grid's first row.
x11_open_menu "$main" 200 70 3
x11_choose Down Return # the first item: Копировать Партномер|Наименование|Цену|Сроки

clipboard()
{
    timeout 5 xclip -o -selection clipboard 2>/dev/null || true
}
clipboard_is_expected()
{
    [[ "$(clipboard)" == "$expected_copy" ]]
}
if ! (wait_until 10 "the copied reply line" clipboard_is_expected) 2>/dev/null; then
    x11_fail "after filtering by \"$fragment\" the clipboard holds
  [$(clipboard)]
instead of
  [$expected_copy]"
fi
echo "$x11_who: ok: filter by part number, copy the reply line"

# --- Add a request: Добавить is the context menu's fifth item (after a divider item). The
# right click lands elsewhere in the row: at the same spot, soon after the first, it would be
# taken for a double click, which opens no menu.
day_before="$(date +%F)"
x11_open_menu "$main" 450 70 3
x11_choose Down Down Down Down Down Return
editor="$(x11_wait_window "Добавление записи " 15)"
x11_focus "$editor"
# The editor opens with the part-number field focused; Tab leads to the name.
xdotool type --delay 30 "$new_art"
xdotool key Tab
xdotool type --delay 30 "$new_name"
# Кто просил, Где нашел, then Почем нашел; Валюта and Почем продал, then the price date.
xdotool key Tab Tab Tab ctrl+a
xdotool type --delay 30 "$typed_price"
xdotool key Tab Tab Tab ctrl+a
xdotool type --delay 30 "$typed_date"
# Enter presses no button: click ОК (16..136, 335..360 in the editor).
xdotool mousemove --window "$editor" 76 347 click 1

added()
{
    [[ -n "$(sql "SELECT 1 FROM T1 WHERE Art = '$new_art'")" ]]
}
editor_closed()
{
    x11_program_running_or_fail
    ! x11_has_window_titled "Добавление записи "
}
if ! (wait_until 10 "the new request in db" added) 2>/dev/null; then
    x11_fail "no request $new_art in db after ОК; the last rows are:
$(sql 'SELECT * FROM T1 ORDER BY Number DESC LIMIT 2')"
fi
wait_until 10 "the editor to close after ОК" editor_closed

day_after="$(date +%F)"
row="$(sql -separator '|' "SELECT ArtInd, Name, NameInd, Flag1, DateZ, quote(PriceZ), DateP
                           FROM T1 WHERE Art = '$new_art'")"
# DateZ is the day of the write: today, or either of two days when midnight came in between.
row_is_expected()
{
    local date_z
    for date_z in "$day_before" "$day_after"; do
        [[ "$row" == "new-42/b|$new_name|test part 42|0|$date_z|$stored_price|2011-03-05" ]] &&
            return 0
    done
    return 1
}
if ! row_is_expected; then
    x11_fail "the added request was written as
  [$row]   (ArtInd|Name|NameInd|Flag1|DateZ|PriceZ|DateP)
instead of
  [new-42/b|$new_name|test part 42|0|$day_after|$stored_price|2011-03-05]"
fi
[[ "$(sql 'SELECT count(*) FROM T1')" == 4 ]] || x11_fail "ОК wrote more than one request"
echo "$x11_who: ok: add a request through the editor"

# --- Export the list, still filtered to GX-1500: Экспорт списка… is the first item of Файл.
exported="$tmp/exported.csv"
x11_open_menu "$main" 20 8 1
x11_choose Down Return
save_dialog="$(x11_wait_window "Экспорт списка" 15)"
x11_focus "$save_dialog"
xdotool key ctrl+a
xdotool type --delay 30 "$exported"
xdotool key Return
exported_file_written()
{
    [[ -s "$exported" ]]
}
wait_until 10 "the exported file" exported_file_written
exported_lines="$(tr -d '\r' <"$exported")"
[[ "$exported_lines" == $'\xEF\xBB\xBF'* ]] || x11_fail "the exported file has no byte-order mark"
[[ "$(sed -n 2p <<<"$exported_lines")" == "$exported_row" ]] ||
    x11_fail "the export wrote
$exported_lines
instead of the titles and
$exported_row"
[[ "$(wc -l <"$exported")" == 2 ]] || x11_fail "the export wrote more than the listed request"
echo "$x11_who: ok: export the list to a CSV file"

# --- After the export the grid has the focus again: Ctrl+C there copies the reply line.
printf 'before' | xclip -i -selection clipboard
xdotool key ctrl+c
if ! (wait_until 10 "the reply line copied after the export" clipboard_is_expected) 2>/dev/null; then
    x11_fail "Ctrl+C after the export left the clipboard holding
  [$(clipboard)]
instead of
  [$expected_copy]"
fi
echo "$x11_who: ok: Ctrl+C in the grid after the export"

# --- Quit through the menu (Выход is the last item of Файл); the settings are written on a
# proper close only.
x11_quit_through_menu "$main"
if ((x11_exit_status != 0)); then
    x11_fail "the program ended with status $x11_exit_status"
fi
[[ -f "$data/sessions_fm" ]] || x11_fail "no sessions_fm written on close"
for attribute in 'cbxPodsvetChecked="0"' 'GridLists_Columns.Count="10"'; do
    grep -qF "$attribute" "$data/sessions_fm" ||
        x11_fail "sessions_fm lacks $attribute:
$(cat "$data/sessions_fm")"
done
echo "$x11_who: ok: quit through Файл → Выход, settings written"
