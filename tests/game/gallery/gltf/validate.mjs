// Validates one .glb with the glTF validator: prints the report's counts and every issue,
// and exits 0 only when there is no error and no warning.
//   node validate.mjs FILE.glb
import { readFile } from "node:fs/promises";
import validator from "gltf-validator";

const file = process.argv[2];
const report = await validator.validateBytes(new Uint8Array(await readFile(file)), { maxIssues: 100 });
const { numErrors, numWarnings, numInfos, numHints, messages } = report.issues;
console.log(`errors ${numErrors} warnings ${numWarnings} infos ${numInfos} hints ${numHints}`);
for (const m of messages) console.log(`severity ${m.severity} ${m.code} ${m.pointer ?? ""}: ${m.message}`);
process.exit(numErrors === 0 && numWarnings === 0 ? 0 : 1);
