#!/bin/sh
# actorgen's output read back by sceneinfo: the fuzz seeds it writes match the committed ones, and in an
# installation laid out from the skeleton tables every player model's animation set lists the clips named after
# their actions with their text keys, its model the attach dummies and the part nodes of worn equipment, the item
# folder the coloured equipment models, and the player records' party pictures are 44 x 44 PNG files.
set -eu
actorgen="$1"
tabletool="$2"
sceneinfo="$3"
corpus="$4"
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT

"$actorgen" --seeds "$dir/seeds" >/dev/null
for file in $(cd "$dir/seeds" && ls); do
    cmp -s "$dir/seeds/$file" "$corpus/$file" || { echo "$file differs from the committed seed"; exit 1; }
done

"$tabletool" skeleton "$dir/Data/DataTable" 4 >/dev/null
"$actorgen" "$dir/Data" >/dev/null
kf=$(find "$dir/Data/Actor/User" -name Actions.kf | head -n 1)
[ -n "$kf" ] || { echo "no player animation set was written"; exit 1; }
clips=$("$sceneinfo" "$kf")
for name in hand_idle_00 hand_idle_01 hand_idle_02 hand_idle_03 hand_walk_00 hand_run_00 hand_die_00 hand_sit_00 \
            hand_attack_00 hand_attack_01 hand_attack_02 '"start"' '"impact01"' '"r_impact02"' '"dash03"' \
            '"foot01"' '"shot01"'; do
    echo "$clips" | grep -q "sequence \"$name\"\|text keys:.*$name" || { echo "$kf does not list $name"; exit 1; }
done
model=$("$sceneinfo" "$(dirname "$kf")/Figure.nif")
for dummy in head camera damage buff center; do
    echo "$model" | grep -q "\"$dummy\"" || { echo "the model has no $dummy dummy"; exit 1; }
done
# The part nodes worn equipment goes to, and the generated swords, shields and tunics with their shapes (the
# skeleton's four records of each kind; a tunic for each of the ten model codes).
for part in R_hand L_hand shield upper lower robe; do
    echo "$model" | grep -q "\"$part\"" || { echo "the model has no $part part node"; exit 1; }
done
item=$(find "$dir/Data/Actor" -type d -name Item | head -n 1)
shapes=$(for file in "$item"/item_not/*.nif "$item"/item_h??/*.nif; do "$sceneinfo" "$file"; done)
for shape in blade:4 board:4 tunic:40; do
    count=$(echo "$shapes" | grep -c "^  #[0-9]* NiTriShape \"${shape%%:*}\"")
    [ "$count" = "${shape#*:}" ] || { echo "$count item models hold a ${shape%%:*}, not ${shape#*:}"; exit 1; }
done
[ -f "$(dirname "$kf")/TextKeyEvent.xml" ] || { echo "no TextKeyEvent.xml beside the model"; exit 1; }
faces=$(find "$dir/Data/Actor/User" -name partyface.png)
[ -n "$faces" ] || { echo "no party picture was written"; exit 1; }
for face in $faces; do
    # The signature, then the header chunk's width and height.
    header=$(od -An -tx1 -N24 "$face" | tr -d ' \n')
    [ "$header" = "89504e470d0a1a0a0000000d494844520000002c0000002c" ] || { echo "$face is no 44 x 44 PNG"; exit 1; }
done
echo "ok"
