#!/usr/bin/env bash
# A broken screen file stops start-up with a message that names the file and the place.
# Usage: broken_screen.sh CANTALUZ ASSETS_DIR
set -u
app=$1 assets=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0

check() {  # check NAME EXPECTED-TEXT...: run the app on $work/assets and look for each text
  local name=$1; shift
  out=$("$app" --headless --fixed-dt 0.016666 --script /dev/null --assets "$work/assets" --data-dir "$work/data" 2>&1)
  code=$?
  if [ $code -ne 2 ]; then echo "$name: exit code $code, expected 2"; status=1; fi
  for text in "$@"; do
    if ! grep -qF -- "$text" <<<"$out"; then echo "$name: no \"$text\" in: $out"; status=1; fi
  done
}

cp -r "$assets" "$work/assets"
printf '{"objects": [\n  {"name": "A",,}\n]}\n' > "$work/assets/scenes/Menu.json"
check "invalid JSON" "scenes/Menu.json" "line 2" "not valid JSON"

cp "$assets/scenes/Menu.json" "$work/assets/scenes/Menu.json"
sed -i 's|"TopBar/Back/ButtonAtras.sceneName": "Main"|"TopBar/Back/ButtonAtras.colour": 1|' "$work/assets/scenes/Menu.json"
check "unknown field" "scenes/Menu.json" "objects[1] (widget SectionFrame).set" "unknown field \"colour\" of ButtonAtras"

cp "$assets/scenes/Menu.json" "$work/assets/scenes/Menu.json"
sed -i 's|"TopBar/Back/ButtonAtras.sceneName": "Main"|"TopBar/Back/ButtonAtras.sceneName": "Mian"|' "$work/assets/scenes/Menu.json"
check "back to no screen" "scenes/Menu.json" "names the screen \"Mian\", which does not exist"

cp "$assets/scenes/Menu.json" "$work/assets/scenes/Menu.json"
sed -i 's|{"widget": "FadeOverlay"}|{"name": "NoOverlay"}|' "$work/assets/scenes/Karoke.json"
check "no fade overlay" "scenes/Karoke.json" "no object \"FadeScene\" with a FadeScript"
cp "$assets/scenes/Karoke.json" "$work/assets/scenes/Karoke.json"

cp "$assets/scenes/Menu.json" "$work/assets/scenes/Menu.json"
sed -i 's|"size": 46|"size": 0|' "$work/assets/widgets/TopBar.json"
check "broken widget" "widgets/TopBar.json: object \"TopBar\".children[0] \"Title\".components[0] (Label).size" \
  "must be more than 0" "included by scenes/"
cp "$assets/widgets/TopBar.json" "$work/assets/widgets/TopBar.json"

cp "$assets/scenes/Menu.json" "$work/assets/scenes/Menu.json"
sed -i 's|"menuItemToInstantiate": "TileTemplate"|"menuItemToInstantiate": "NoTemplate"|' "$work/assets/scenes/Menu.json"
check "missing object" "scenes/Menu.json" "(MenuSceneController).menuItemToInstantiate" "no object \"NoTemplate\""

rm "$work/assets/scenes/Karoke.json"
cp "$assets/scenes/Menu.json" "$work/assets/scenes/Menu.json"
check "missing screen" "scenes/Karoke.json" "missing"

cp "$assets/scenes/Karoke.json" "$work/assets/scenes/Karoke.json"
printf 'no font at all' > "$work/assets/Fonts/Andika-Regular.ttf"
check "broken font" "La fuente Fonts/Andika-Regular.ttf no se puede leer"
cp "$assets/Fonts/Andika-Regular.ttf" "$work/assets/Fonts/Andika-Regular.ttf"

[ $status -eq 0 ] && echo "broken screen files stop start-up with their place"
exit $status
