#!/bin/sh
# include_rules.sh SOURCE_DIR WIDGET_HEADER_DIRS GUI_HEADER_DIRS
#
# Checks that the layers point one way, by the #include lines of the sources:
#  - nothing under files/ link/ print/ image/ editors/ includes an app/ header;
#  - a core file (top level of app/ link/ image/ editors/ files/) includes no
#    widget or GUI header: nothing from QtWidgets, QtGui or QtPrintSupport,
#    nothing from a ui/ folder and nothing from print/;
#  - a report file (top level of print/) includes no widget header: nothing
#    from QtWidgets and nothing from a ui/ folder.
# WIDGET_HEADER_DIRS and GUI_HEADER_DIRS are ':'-separated folders holding the
# Qt class headers (<QWidget>, <QPainter>...) of those modules. Every broken
# rule is printed as file:line; the exit status is 1 if there was any.

set -eu

if [ $# -ne 3 ]; then
    echo "usage: $0 SOURCE_DIR WIDGET_HEADER_DIRS GUI_HEADER_DIRS" >&2
    exit 2
fi
source_dir=$1
widget_dirs=$2
gui_dirs=$3

# True when a header of that name is one of the Qt class headers in the dirs.
in_dirs()
{
    header=$1
    dirs=$2
    old_ifs=$IFS
    IFS=':'
    for dir in $dirs; do
        if [ -n "$dir" ] && [ -f "$dir/$header" ]; then
            IFS=$old_ifs
            return 0
        fi
    done
    IFS=$old_ifs
    return 1
}

is_widget_header()
{
    case $1 in
    QtWidgets/* | */ui/* | ui/*) return 0 ;;
    */*) return 1 ;;
    esac
    in_dirs "$1" "$widget_dirs"
}

is_gui_header()
{
    case $1 in
    QtGui/* | QtPrintSupport/* | print/*) return 0 ;;
    */*) return 1 ;;
    esac
    in_dirs "$1" "$gui_dirs"
}

cd "$source_dir"
if [ ! -d editors ] || [ ! -d app ]; then
    echo "$0: $source_dir is not the source tree" >&2
    exit 2
fi

broken=$(mktemp)
trap 'rm -f "$broken"' EXIT

find app link image editors files print -type f \( -name '*.h' -o -name '*.cpp' \) | LC_ALL=C sort |
    while read -r file; do
        folder=${file%/*}
        case $folder in
        app | link | image | editors | files) layer=core ;;
        print) layer=report ;;
        *) layer=widgets ;;
        esac
        grep -nE '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]' "$file" |
            sed -E 's/^([0-9]+):[^<"]*[<"]([^>"]*)[>"].*/\1 \2/' |
            while read -r line header; do
                where="$file:$line"
                case $file in
                app/*) ;;
                *)
                    case $header in
                    app/*) echo "$where: includes $header: nothing below app/ may include from app/" ;;
                    esac
                    ;;
                esac
                if [ "$layer" = core ]; then
                    if is_widget_header "$header" || is_gui_header "$header"; then
                        echo "$where: includes $header: a core file includes no widget or GUI header"
                    fi
                elif [ "$layer" = report ]; then
                    if is_widget_header "$header"; then
                        echo "$where: includes $header: the report draws on a paint device and includes no widget header"
                    fi
                fi
            done
    done >"$broken"

if [ -s "$broken" ]; then
    cat "$broken"
    echo "include rules broken: $(wc -l <"$broken") line(s)"
    exit 1
fi
echo "include rules hold"
