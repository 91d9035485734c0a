// Prints d3-ease's value of each named ease at each sample point, one "name t value" line
// each, for the tween tests to compare against.
//   node ease_oracle.mjs easeQuadIn,easeQuadOut 0,0.5,1
import * as d3 from "d3-ease";

const [names, points] = [process.argv[2].split(","), process.argv[3].split(",").map(Number)];
for (const name of names) {
    if (typeof d3[name] !== "function") throw new Error(`d3-ease has no ${name}`);
    for (const t of points) console.log(`${name} ${t} ${d3[name](t)}`);
}
