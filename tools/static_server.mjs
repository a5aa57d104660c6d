// Serves a folder on localhost, as any static web server would: the site of
// the browser's build for scripts/web, its tests and its benchmark.
// Usage: node static_server.mjs FOLDER [PORT]; prints the address when ready.
import {createServer} from "node:http";
import {readFile, stat} from "node:fs/promises";
import {extname, join, normalize, resolve} from "node:path";

const types = {
  ".html": "text/html; charset=utf-8", ".js": "text/javascript; charset=utf-8",
  ".mjs": "text/javascript; charset=utf-8", ".css": "text/css; charset=utf-8",
  ".wasm": "application/wasm", ".webmanifest": "application/manifest+json",
  ".svg": "image/svg+xml", ".png": "image/png", ".json": "application/json",
};

export function serve(folder, port = 0) {
  const root = resolve(folder);
  const server = createServer(async (request, response) => {
    try {
      let path = decodeURIComponent(new URL(request.url, "http://localhost").pathname);
      path = normalize(join(root, path));
      if (!path.startsWith(root)) throw new Error("outside");
      if ((await stat(path)).isDirectory()) path = join(path, "index.html");
      const body = await readFile(path);
      response.writeHead(200, {"Content-Type": types[extname(path)] || "application/octet-stream",
                               "Cache-Control": "no-cache"});
      response.end(body);
    } catch {
      response.writeHead(404, {"Content-Type": "text/plain"});
      response.end("not found\n");
    }
  });
  return new Promise((done) => server.listen(port, "127.0.0.1", () => done(server)));
}

if (import.meta.url === `file://${process.argv[1]}`) {
  const server = await serve(process.argv[2] || ".", Number(process.argv[3] || 8640));
  console.log(`http://127.0.0.1:${server.address().port}/`);
}
